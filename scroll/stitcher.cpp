#include "scroll/stitcher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace fw {

namespace {

struct Candidate {
    int32_t move;
    int32_t mismatches;
};

int32_t FooterRows(const StitchState& state) { return std::max(state.footer, 0); }
int32_t HeaderRows(const StitchState& state) { return std::max(state.header, 0); }

// Rows of a step's overlap that may differ: a caret or a small animation.
int32_t Tolerance(int32_t overlap) { return overlap * 2 / 100; }

// The row hashes of one read: all moving strips combined, or a single strip.
struct HashColumn {
    const uint64_t* base;
    size_t step;
    uint64_t operator[](int32_t y) const { return base[size_t(y) * step]; }
};

HashColumn RowsOf(const std::vector<uint64_t>& rows) { return {rows.data(), 1}; }
HashColumn StripOf(const StitchState& state, const std::vector<uint64_t>& strips, int32_t strip) {
    return {strips.data() + strip, size_t(state.strips)};
}

// A sliver of overlap matches too easily; demand an eighth of the band.
int32_t MinOverlap(int32_t band) { return std::max(std::min(band, 8), band / 8); }

// Mismatched rows when the previous read's row y + move is the new row y,
// within the band [top, bottom); -1 when more than the tolerated rows differ
// or too few agree. The previous read's rows from trustedEnd on are
// provisional: a late painter may have shown them stale, so they may differ
// without counting, but only rows that agree make the overlap.
int32_t Mismatches(HashColumn before, HashColumn after, int32_t top, int32_t bottom, int32_t trustedEnd,
                   int32_t move) {
    const int32_t from = std::max(top, top - move);
    const int32_t to = std::min(bottom, bottom - move);
    const int32_t minOverlap = MinOverlap(bottom - top);
    if (to - from < minOverlap) return -1;
    const int32_t allowed = Tolerance(to - from);
    int32_t mismatches = 0, stale = 0;
    for (int32_t y = from; y < to; ++y) {
        if (after[y] == before[y + move]) continue;
        if (y + move >= trustedEnd) {
            ++stale;
        } else if (++mismatches > allowed) {
            return -1;
        }
    }
    return to - from - mismatches - stale >= minOverlap ? mismatches : -1;
}

// Every move within the band whose overlap agrees apart from the tolerated rows.
std::vector<Candidate> MatchingMoves(HashColumn before, HashColumn after, int32_t top, int32_t bottom,
                                     int32_t trustedEnd) {
    std::vector<Candidate> found;
    const int32_t reach = (bottom - top) - MinOverlap(bottom - top);
    for (int32_t move = -reach; move <= reach; ++move) {
        const int32_t mismatches = Mismatches(before, after, top, bottom, trustedEnd, move);
        if (mismatches >= 0) found.push_back({move, mismatches});
    }
    return found;
}

int64_t RoundedDivide(int64_t n, int64_t d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

std::optional<int32_t> ExpectedMove(const StitchState& state, const StitchHint& hint) {
    if (hint.scrollPos && state.scrollPos && state.scrollUnits != 0) {
        return static_cast<int32_t>(
            RoundedDivide(int64_t(*hint.scrollPos - *state.scrollPos) * state.scrollMove, state.scrollUnits));
    }
    if (state.movePerNotch != 0 && hint.notches > 0) return state.movePerNotch * hint.notches;
    return std::nullopt;
}

// The expected move when it fits, else the only one; with no expectation
// yet, the smallest positive exact move (a repeating pattern fits at every
// period too), which the next step then has to confirm.
std::optional<int32_t> ChooseMove(const std::vector<Candidate>& found, std::optional<int32_t> expected,
                                  bool& guessed) {
    guessed = false;
    if (expected) {
        for (const Candidate& c : found) {
            if (c.move == *expected) return c.move;
        }
    }
    if (found.size() == 1) return found.front().move;
    if (expected) return std::nullopt;
    std::optional<int32_t> smallest;
    for (const Candidate& c : found) {
        if (c.mismatches == 0 && c.move > 0 && (!smallest || c.move < *smallest)) smallest = c.move;
    }
    guessed = smallest.has_value();
    return smallest;
}

// Rows equal at the same place in both reads, from the top and from the bottom.
void StillRuns(HashColumn before, HashColumn after, int32_t h, int32_t& top, int32_t& bottom) {
    top = 0;
    while (top < h && before[top] == after[top]) ++top;
    bottom = 0;
    while (bottom < h - top && before[h - 1 - bottom] == after[h - 1 - bottom]) ++bottom;
}

// When no move fits the whole width, the strips that changed vote for their
// own moves; the strips that do not follow the winning move are left out of
// matching from now on. True when some strip was left out.
bool LeaveOutStillStrips(StitchState& state, int32_t trustedEnd, std::optional<int32_t> expected) {
    const int32_t h = state.height;
    struct Changed {
        int32_t strip, top, bottom, rows;
    };
    std::vector<Changed> changed;
    for (int32_t k = 0; k < state.strips; ++k) {
        if (state.fixedStrips[size_t(k)]) continue;
        const HashColumn before = StripOf(state, state.previousStrips, k);
        const HashColumn after = StripOf(state, state.currentStrips, k);
        Changed c{k, 0, 0, 0};
        StillRuns(before, after, h, c.top, c.bottom);
        if (c.top >= h) continue;
        for (int32_t y = c.top; y < h - c.bottom; ++y) c.rows += before[y] != after[y];
        changed.push_back(c);
    }
    if (changed.empty()) return false;
    // The strips with the most changed rows show the content best; a few of
    // them name the moves worth counting.
    std::vector<Changed> sample = changed;
    std::sort(sample.begin(), sample.end(), [](const Changed& a, const Changed& b) { return a.rows > b.rows; });
    sample.resize(std::min<size_t>(sample.size(), 4));
    std::vector<int32_t> moves;
    for (const Changed& c : sample) {
        const auto found = MatchingMoves(StripOf(state, state.previousStrips, c.strip),
                                         StripOf(state, state.currentStrips, c.strip), c.top, h - c.bottom, trustedEnd);
        for (const Candidate& f : found) {
            if (f.move != 0 && moves.size() < 64 && std::find(moves.begin(), moves.end(), f.move) == moves.end()) {
                moves.push_back(f.move);
            }
        }
    }
    int32_t bestMove = 0, bestSupport = 0;
    for (const int32_t move : moves) {
        int32_t support = 0;
        for (const Changed& c : changed) {
            support += Mismatches(StripOf(state, state.previousStrips, c.strip),
                                  StripOf(state, state.currentStrips, c.strip), c.top, h - c.bottom, trustedEnd,
                                  move) >= 0;
        }
        const bool better = support > bestSupport ||
                            (support == bestSupport && support > 0 &&
                             ((expected && move == *expected) ||
                              (!(expected && bestMove == *expected) && move > 0 && (bestMove <= 0 || move < bestMove))));
        if (better) {
            bestSupport = support;
            bestMove = move;
        }
    }
    if (bestSupport == 0) return false;
    // The band of the comparison comes from the strips that moved; every
    // strip that disagrees with their move there is left out.
    std::vector<uint8_t> trial(size_t(state.strips), 1);
    for (const Changed& c : changed) {
        if (Mismatches(StripOf(state, state.previousStrips, c.strip), StripOf(state, state.currentStrips, c.strip),
                       c.top, h - c.bottom, trustedEnd, bestMove) >= 0) {
            trial[size_t(c.strip)] = 0;
        }
    }
    std::vector<uint64_t> before, after;
    CombineStrips(state.previousStrips, state.strips, trial, before);
    CombineStrips(state.currentStrips, state.strips, trial, after);
    int32_t top = 0, bottom = 0;
    StillRuns(RowsOf(before), RowsOf(after), h, top, bottom);
    bool leftOut = false;
    for (int32_t k = 0; k < state.strips; ++k) {
        if (state.fixedStrips[size_t(k)]) continue;
        if (Mismatches(StripOf(state, state.previousStrips, k), StripOf(state, state.currentStrips, k), top,
                       h - bottom, trustedEnd, bestMove) < 0) {
            state.fixedStrips[size_t(k)] = 1;
            leftOut = true;
        }
    }
    return leftOut;
}

int32_t UnmovedRows(const std::vector<uint64_t>& before, const std::vector<uint64_t>& after, int32_t top, int32_t h,
                    int32_t move) {
    int32_t count = 0;
    for (int32_t y = top; y < h - move; ++y) {
        count += after[size_t(y)] == before[size_t(y)] && after[size_t(y)] != before[size_t(y + move)];
    }
    return count;
}

// Takes the provisional rows that this read shows again from it; they are
// final from now on. Returns how many of them it showed differently.
int32_t ConfirmRows(StitchState& state, const FrameView& frame) {
    const int32_t have = state.body->Rows();
    state.confirmedRows = std::min(state.confirmedRows, have);
    const int64_t top = state.viewOffset + HeaderRows(state);
    const int64_t end = std::min<int64_t>(have, state.viewOffset + state.height - FooterRows(state));
    // Rows that left the view before a second read showed them (moves of
    // more than half the band) have only the one read: it stands.
    if (state.confirmedRows < top) state.confirmedRows = static_cast<int32_t>(std::min<int64_t>(top, have));
    int32_t repainted = 0;
    const size_t stride = state.body->Stride();
    const size_t stripBytes = size_t(kStripWidth) * 4;
    for (int64_t row = state.confirmedRows; row < end; ++row) {
        const uint8_t* source = frame.Row(static_cast<int32_t>(row - state.viewOffset));
        uint8_t* target = state.body->Row(static_cast<int32_t>(row));
        // A scroll bar's thumb differs from read to read: only the moving
        // columns tell a late paint.
        bool differs = false;
        for (int32_t k = 0; k < state.strips && !differs; ++k) {
            const size_t at = size_t(k) * stripBytes;
            differs = !state.fixedStrips[size_t(k)] &&
                      std::memcmp(target + at, source + at, std::min(stripBytes, stride - at)) != 0;
        }
        repainted += differs;
        std::memcpy(target, source, stride);
    }
    if (end > state.confirmedRows) state.confirmedRows = static_cast<int32_t>(end);
    return repainted;
}

// Appends the body rows up to the view's band, taken from the frame; rows
// of the frame above the band (a move of a blank stretch larger than it)
// repeat its top row.
void AppendRows(StitchState& state, const FrameView& frame, StitchStep& step) {
    const int32_t h = state.height;
    const int32_t footer = FooterRows(state);
    const int32_t have = state.body->Rows();
    int64_t end = state.viewOffset + (h - footer);
    const int64_t limit = int64_t(state.body->MaxRows()) - footer;
    if (end > limit) {
        end = limit;
        step.outcome = StitchOutcome::Full;
    }
    if (end <= have) return;
    state.body->Resize(static_cast<int32_t>(end));
    for (int64_t row = have; row < end; ++row) {
        const int64_t y = std::max<int64_t>(row - state.viewOffset, HeaderRows(state));
        std::memcpy(state.body->Row(static_cast<int32_t>(row)), frame.Row(static_cast<int32_t>(y)),
                    state.body->Stride());
    }
    step.addedRows = static_cast<int32_t>(end - have);
}

// Whether the band looks the same after a move of `move` rows: then an
// unchanged read may well have moved (a blank stretch, a fine pattern).
bool LooksAlikeMoved(const std::vector<uint64_t>& rows, int32_t top, int32_t bottom, int32_t move) {
    if (move <= 0 || move >= bottom - top) return false;
    for (int32_t y = top; y + move < bottom; ++y) {
        if (rows[size_t(y)] != rows[size_t(y + move)]) return false;
    }
    return true;
}

// A notch after which the read did not change: over blank content with a
// known move per notch it counts as that move, up to a limit.
void TrustBlankStep(StitchState& state, const FrameView& frame, const StitchHint& hint, StitchStep& step) {
    if (state.footer < 0 || state.movePerNotch <= 0 || state.moveGuessed || hint.notches <= 0) return;
    const bool scrollKnown = hint.scrollPos && state.scrollPos;
    const bool scrolled = scrollKnown && *hint.scrollPos != *state.scrollPos;
    if (scrollKnown && !scrolled) return;
    if (!scrolled && !LooksAlikeMoved(state.current, HeaderRows(state), state.height - FooterRows(state),
                                      state.movePerNotch)) {
        return;
    }
    const int32_t amount = state.movePerNotch * hint.notches;
    if (int64_t(state.trustRows) + amount > int64_t(kBlankTrustAreas) * state.height) return;
    state.viewOffset += amount;
    state.trustRows += amount;
    step.outcome = StitchOutcome::Blank;
    step.move = amount;
    AppendRows(state, frame, step);
    state.confirmedRows = state.body->Rows();
}

}  // namespace

void StartStitch(StitchState& state, const FrameView& first, std::optional<int32_t> scrollPos) {
    state = StitchState{};
    if (first.height <= 0 || first.width <= 0) throw std::runtime_error("pixel budget");
    state.width = first.width;
    state.height = first.height;
    state.strips = StripCount(first.width);
    state.body = std::make_unique<ScrollCanvas>(first.width);
    if (first.height > state.body->MaxRows()) throw std::runtime_error("pixel budget");
    state.first = CreateImage(first.width, first.height);
    state.body->Resize(first.height);
    for (int32_t y = 0; y < first.height; ++y) {
        std::memcpy(state.first->Row(y), first.Row(y), state.first->Stride());
        std::memcpy(state.body->Row(y), first.Row(y), state.first->Stride());
    }
    state.fixedStrips.assign(size_t(state.strips), 0);
    HashStrips(first, state.previousStrips);
    // The steps' own buffers are made here, so that no step pays for new pages.
    state.currentStrips.assign(state.previousStrips.size(), 0);
    state.previous.assign(size_t(first.height), 0);
    state.current.assign(size_t(first.height), 0);
    state.confirmedRows = first.height;
    state.scrollPos = scrollPos;
}

StitchStep StitchFrame(StitchState& state, const FrameView& frame, const StitchHint& hint) {
    if (frame.width != state.width || frame.height != state.height) throw std::runtime_error("frame size");
    StitchStep step;
    const int32_t h = state.height;
    HashStrips(frame, state.currentStrips);
    auto combine = [&] {
        CombineStrips(state.previousStrips, state.strips, state.fixedStrips, state.previous);
        CombineStrips(state.currentStrips, state.strips, state.fixedStrips, state.current);
    };
    combine();
    auto finish = [&](StitchStep result) {
        if (result.outcome != StitchOutcome::Ambiguous) {
            state.previousStrips.swap(state.currentStrips);
            state.scrollPos = hint.scrollPos;
        }
        return result;
    };
    const auto expected = ExpectedMove(state, hint);
    if (state.previous == state.current) {
        step.repaintedRows = ConfirmRows(state, frame);
        TrustBlankStep(state, frame, hint, step);
        return finish(step);
    }

    // The previous read's rows from here on are provisional: left out of the comparison.
    const int32_t trustedEnd = static_cast<int32_t>(std::min<int64_t>(h, state.confirmedRows - state.viewOffset));
    int32_t header = 0, footer = 0;
    std::vector<Candidate> found;
    auto match = [&] {
        // Rows equal at the same place in both reads; a frame that differs
        // somewhere leaves at least one row between the two runs.
        int32_t top = 0, bottom = 0;
        StillRuns(RowsOf(state.previous), RowsOf(state.current), h, top, bottom);
        header = state.header < 0 ? top : std::min(state.header, top);
        footer = state.footer < 0 ? bottom : std::min(state.footer, bottom);
        found = MatchingMoves(RowsOf(state.previous), RowsOf(state.current), header, h - footer, trustedEnd);
    };
    match();
    bool guessed = false;
    std::optional<int32_t> chosen = ChooseMove(found, expected, guessed);
    if (!chosen && found.empty() && LeaveOutStillStrips(state, trustedEnd, expected)) {
        combine();
        if (state.previous == state.current) {
            step.repaintedRows = ConfirmRows(state, frame);
            return finish(step);
        }
        match();
        chosen = ChooseMove(found, expected, guessed);
    }
    if (!chosen) {
        step.outcome = StitchOutcome::Ambiguous;
        return finish(step);
    }
    step.move = *chosen;
    if (step.move == 0) {  // only a tolerated change, such as a blink
        step.repaintedRows = ConfirmRows(state, frame);
        return finish(step);
    }

    if (step.move > 0) step.unmovedRows = UnmovedRows(state.previous, state.current, header, h, step.move);

    // Fixed rows are learnt only from steps that moved; the footer leaves the
    // body the first time it is known, since the first read holds it there.
    if (state.footer < 0) state.body->Resize(h - footer);
    state.header = header;
    state.footer = footer;
    if (hint.notches > 0) {
        state.movePerNotch = step.move / hint.notches;
        state.moveGuessed = guessed;
    }
    if (hint.scrollPos && state.scrollPos && *hint.scrollPos != *state.scrollPos) {
        state.scrollMove = step.move;
        state.scrollUnits = *hint.scrollPos - *state.scrollPos;
    }

    step.outcome = StitchOutcome::Moved;
    state.viewOffset += step.move;
    state.trustRows = 0;  // content followed: the blank stretch was real
    step.repaintedRows = ConfirmRows(state, frame);
    AppendRows(state, frame, step);
    return finish(step);
}

namespace {
int32_t ComposedBodyRows(const StitchState& state) {
    return std::max(0, std::min(state.confirmedRows, state.body->Rows() - state.trustRows));
}
}  // namespace

int32_t StitchedHeight(const StitchState& state) {
    return state.body ? ComposedBodyRows(state) + FooterRows(state) : 0;
}

ImagePtr ComposeStitched(const StitchState& state) {
    const int32_t footer = FooterRows(state);
    const int32_t rows = ComposedBodyRows(state);
    auto image = CreateImage(state.width, rows + footer);
    const size_t stride = image->Stride();
    if (rows > 0) std::memcpy(image->Row(0), state.body->Row(0), size_t(rows) * stride);
    for (int32_t i = 0; i < footer; ++i) {
        std::memcpy(image->Row(rows + i), state.first->Row(state.height - footer + i), stride);
    }
    return image;
}

}  // namespace fw
