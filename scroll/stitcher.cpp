#include "scroll/stitcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace fw {

namespace {

struct Candidate {
    int32_t move;
    int32_t mismatches;
};

int32_t FooterRows(const StitchState& state) { return std::max(state.footer, 0); }

// Rows of a step's overlap that may differ: a caret or a small animation.
int32_t Tolerance(int32_t overlap) { return overlap * 2 / 100; }

// Every move within the content band [top, bottom) whose overlap agrees apart
// from the tolerated rows; the previous read's row y + move is the new row y.
std::vector<Candidate> MatchingMoves(const std::vector<uint64_t>& before, const std::vector<uint64_t>& after,
                                     int32_t top, int32_t bottom) {
    std::vector<Candidate> found;
    const int32_t band = bottom - top;
    // A sliver of overlap matches too easily; demand an eighth of the band.
    const int32_t minOverlap = std::max(std::min(band, 8), band / 8);
    const int32_t reach = band - minOverlap;
    for (int32_t move = -reach; move <= reach; ++move) {
        const int32_t from = std::max(top, top - move);
        const int32_t to = std::min(bottom, bottom - move);
        const int32_t allowed = Tolerance(to - from);
        int32_t mismatches = 0;
        for (int32_t y = from; y < to && mismatches <= allowed; ++y) {
            if (after[size_t(y)] != before[size_t(y + move)]) ++mismatches;
        }
        if (mismatches <= allowed) found.push_back({move, mismatches});
    }
    return found;
}

std::optional<int32_t> ExpectedMove(const StitchState& state, const StitchHint& hint) {
    if (hint.scrollPos && state.scrollPos && state.rowsPerScrollUnit != 0) {
        return static_cast<int32_t>(std::lround((*hint.scrollPos - *state.scrollPos) * state.rowsPerScrollUnit));
    }
    if (state.movePerNotch != 0 && hint.notches > 0) return state.movePerNotch * hint.notches;
    return std::nullopt;
}

}  // namespace

void StartStitch(StitchState& state, const FrameView& first, std::optional<int32_t> scrollPos) {
    state = StitchState{};
    if (first.height <= 0 || first.width <= 0) throw std::runtime_error("pixel budget");
    state.width = first.width;
    state.height = first.height;
    state.body = std::make_unique<ScrollCanvas>(first.width);
    if (first.height > state.body->MaxRows()) throw std::runtime_error("pixel budget");
    state.first = CreateImage(first.width, first.height);
    state.body->Resize(first.height);
    for (int32_t y = 0; y < first.height; ++y) {
        std::memcpy(state.first->Row(y), first.Row(y), state.first->Stride());
        std::memcpy(state.body->Row(y), first.Row(y), state.first->Stride());
    }
    HashRows(first, state.previous);
    state.scrollPos = scrollPos;
}

StitchStep StitchFrame(StitchState& state, const FrameView& frame, const StitchHint& hint) {
    if (frame.width != state.width || frame.height != state.height) throw std::runtime_error("frame size");
    StitchStep step;
    const int32_t h = state.height;
    HashRows(frame, state.current);
    const auto& before = state.previous;
    const auto& after = state.current;
    auto finish = [&](StitchStep result) {
        if (result.outcome != StitchOutcome::Ambiguous) {
            state.previous.swap(state.current);
            state.scrollPos = hint.scrollPos;
        }
        return result;
    };
    if (before == after) return finish(step);

    // Rows equal at the same place in both reads; a frame that differs
    // somewhere leaves at least one row between the two runs.
    int32_t top = 0;
    while (top < h && before[size_t(top)] == after[size_t(top)]) ++top;
    int32_t bottom = 0;
    while (bottom < h - top && before[size_t(h - 1 - bottom)] == after[size_t(h - 1 - bottom)]) ++bottom;
    const int32_t header = state.header < 0 ? top : std::min(state.header, top);
    const int32_t footer = state.footer < 0 ? bottom : std::min(state.footer, bottom);

    const auto found = MatchingMoves(before, after, header, h - footer);
    const auto expected = ExpectedMove(state, hint);
    std::optional<int32_t> chosen;
    if (expected) {
        for (const auto& c : found) {
            if (c.move == *expected) chosen = c.move;
        }
    }
    if (!chosen && found.size() == 1) chosen = found.front().move;
    if (!chosen) {
        step.outcome = StitchOutcome::Ambiguous;
        return finish(step);
    }
    step.move = *chosen;
    if (step.move == 0) return finish(step);  // only a tolerated change, such as a blink

    // Fixed rows are learnt only from steps that moved; the footer leaves the
    // body the first time it is known, since the first read holds it there.
    if (state.footer < 0) state.body->Resize(h - footer);
    state.header = header;
    state.footer = footer;
    if (hint.notches > 0) state.movePerNotch = step.move / hint.notches;
    if (hint.scrollPos && state.scrollPos && *hint.scrollPos != *state.scrollPos) {
        state.rowsPerScrollUnit = double(step.move) / double(*hint.scrollPos - *state.scrollPos);
    }

    step.outcome = StitchOutcome::Moved;
    state.viewOffset += step.move;
    const int32_t have = state.body->Rows();
    int64_t end = state.viewOffset + (h - footer);
    const int64_t limit = int64_t(state.body->MaxRows()) - footer;
    if (end > limit) {
        end = limit;
        step.outcome = StitchOutcome::Full;
    }
    if (end > have) {
        state.body->Resize(static_cast<int32_t>(end));
        for (int64_t row = have; row < end; ++row) {
            const int64_t y = row - state.viewOffset;
            std::memcpy(state.body->Row(static_cast<int32_t>(row)), frame.Row(static_cast<int32_t>(y)),
                        state.body->Stride());
        }
        step.addedRows = static_cast<int32_t>(end - have);
    }
    return finish(step);
}

int32_t StitchedHeight(const StitchState& state) { return state.body ? state.body->Rows() + FooterRows(state) : 0; }

ImagePtr ComposeStitched(const StitchState& state) {
    const int32_t footer = FooterRows(state);
    auto image = CreateImage(state.width, state.body->Rows() + footer);
    const size_t stride = image->Stride();
    std::memcpy(image->Row(0), state.body->Row(0), size_t(state.body->Rows()) * stride);
    for (int32_t i = 0; i < footer; ++i) {
        std::memcpy(image->Row(state.body->Rows() + i), state.first->Row(state.height - footer + i), stride);
    }
    return image;
}

}  // namespace fw
