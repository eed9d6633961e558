#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "capture/pixel_budget.h"
#include "scroll/scroll_canvas.h"
#include "scroll/stitcher.h"

namespace {

using fw::StitchOutcome;

uint32_t Noise(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h | 0xFF000000u;
}

// A tall page seen through an area with a fixed header and footer. Page rows
// are given as a "seed" per row: rows with equal seeds are equal, which is how
// blank and periodic stretches are made.
struct Scene {
    int32_t width = 16;
    int32_t height = 100;  // the area
    int32_t header = 0;
    int32_t footer = 0;
    std::vector<uint32_t> seeds;  // one per page row
    // A block that changes on every other read: page rows and columns.
    int32_t blinkTop = -1, blinkRows = 0;
    // A scroll bar at the right edge over the whole height, whose thumb
    // follows the page offset; 0: none.
    int32_t scrollBar = 0;
    // A block that stays at its place in the area while the page moves: area
    // rows and columns; 0 rows: none.
    int32_t stillTop = 0, stillRows = 0, stillLeft = 0, stillRight = 0;

    int32_t Band() const { return height - header - footer; }

    uint32_t PagePixel(int32_t row, int32_t x, bool blinkOn) const {
        if (blinkOn && row >= blinkTop && row < blinkTop + blinkRows && x >= 2 && x < 6) return 0xFFFF00FFu;
        return Noise(seeds[size_t(row)], uint32_t(x));
    }

    // A read with the band's top at page row `offset`; with `staleFrom` >= 0
    // the rows that came into view since the page was at `staleFrom` still
    // show what the screen had there before (a window that paints them late).
    std::vector<uint32_t> Frame(int32_t offset, bool blinkOn, int32_t staleFrom = -1) const {
        std::vector<uint32_t> px(size_t(width) * size_t(height));
        const int32_t maxOffset = int32_t(seeds.size()) - Band();
        const int32_t thumbRows = 12;
        const int32_t thumbTop = maxOffset > 0 ? offset * (height - thumbRows) / maxOffset : 0;
        for (int32_t y = 0; y < height; ++y) {
            int32_t row = offset + y - header;
            if (staleFrom >= 0 && staleFrom < offset && y >= header + Band() - (offset - staleFrom) &&
                y < header + Band()) {
                row = staleFrom + y - header;
            }
            for (int32_t x = 0; x < width; ++x) {
                uint32_t v;
                if (x >= width - scrollBar) v = y >= thumbTop && y < thumbTop + thumbRows ? 0xFF606060u : 0xFFE0E0E0u;
                else if (y >= stillTop && y < stillTop + stillRows && x >= stillLeft && x < stillRight)
                    v = Noise(0xCCCC0000u + uint32_t(y), uint32_t(x));
                else if (y < header) v = Noise(0xAAAA0000u + uint32_t(y), uint32_t(x));
                else if (y >= height - footer) v = Noise(0xBBBB0000u + uint32_t(y), uint32_t(x));
                else v = PagePixel(row, x, blinkOn);
                px[size_t(y) * size_t(width) + size_t(x)] = v;
            }
        }
        return px;
    }
};

fw::FrameView View(const std::vector<uint32_t>& px, const Scene& s) {
    return {reinterpret_cast<const uint8_t*>(px.data()), s.width, s.height, size_t(s.width) * 4};
}

std::vector<uint32_t> DistinctSeeds(int32_t rows) {
    std::vector<uint32_t> seeds;
    for (int32_t r = 0; r < rows; ++r) seeds.push_back(uint32_t(r) + 1);
    return seeds;
}

// What a correct stitch holds: the header, every page row the kept reads
// showed (below `limitRow`) and the footer, taken from the first read. A row
// that the first read did not show is final only once a later read shows it
// too (the first one may show it stale): its pixels are that read's; a row
// that leaves the view before that keeps the pixels of its only read. With
// no step that moved the result is the first read as it was.
std::vector<uint32_t> Expected(const Scene& s, const std::vector<std::vector<uint32_t>>& frames,
                               const std::vector<int32_t>& offsets, const std::vector<size_t>& kept, bool moved,
                               int32_t limitRow) {
    const auto& first = frames[kept[0]];
    if (!moved) return first;
    std::vector<uint32_t> out(first.begin(), first.begin() + size_t(s.header) * size_t(s.width));
    const int32_t start = offsets[kept[0]];
    auto shows = [&](size_t i, int32_t row) { return row >= offsets[i] && row < offsets[i] + s.Band(); };
    for (int32_t row = start; row < limitRow; ++row) {
        std::optional<size_t> from;
        if (row < start + s.Band()) from = kept[0];
        for (size_t k = 1; k < kept.size() && !from; ++k) {
            if (!shows(kept[k], row)) continue;
            for (size_t later = k + 1; later < kept.size() && !from; ++later) {
                if (shows(kept[later], row)) from = kept[later];
                else if (offsets[kept[later]] > row) from = kept[k];
            }
            break;
        }
        if (!from) break;
        const int32_t y = row - offsets[*from] + s.header;
        out.insert(out.end(), frames[*from].begin() + size_t(y) * size_t(s.width),
                   frames[*from].begin() + size_t(y + 1) * size_t(s.width));
    }
    out.insert(out.end(), first.begin() + size_t(s.height - s.footer) * size_t(s.width), first.end());
    return out;
}

std::vector<uint32_t> Pixels(const fw::Image& image) {
    std::vector<uint32_t> px(size_t(image.width) * size_t(image.height));
    std::memcpy(px.data(), image.pixels.data(), px.size() * 4);
    return px;
}

struct StitchCase {
    const char* name;
    Scene scene;
    std::vector<int32_t> offsets;      // page row at the band's top, per read
    std::vector<int32_t> scrollPos;    // per read, empty: the window has no scroll bar
    std::vector<StitchOutcome> outcomes;  // per step after the first
    size_t readsKept;                  // reads whose content the result holds
    bool moved;                        // some step moved: header and footer are known
    bool latePainter = false;          // each read shows its new rows stale; the next one shows them right
    int32_t limitRow = 1 << 30;        // page rows from here on are not in the result
};

Scene WithSeeds(Scene s, std::vector<uint32_t> seeds) {
    s.seeds = std::move(seeds);
    return s;
}

std::vector<uint32_t> BlankTop(int32_t rows, int32_t blank) {
    auto seeds = DistinctSeeds(rows);
    for (int32_t r = 0; r < blank; ++r) seeds[size_t(r)] = 0;
    return seeds;
}

std::vector<uint32_t> Blank(int32_t rows, int32_t from, int32_t to) {
    auto seeds = DistinctSeeds(rows);
    for (int32_t r = from; r < to; ++r) seeds[size_t(r)] = 0;
    return seeds;
}

std::vector<uint32_t> Periodic(int32_t rows, int32_t from, int32_t to, int32_t period) {
    auto seeds = DistinctSeeds(rows);
    for (int32_t r = from; r < to; ++r) seeds[size_t(r)] = 0x5000u + uint32_t((r - from) % period);
    return seeds;
}

std::vector<int32_t> Steps(int32_t from, int32_t step, int32_t last) {
    std::vector<int32_t> out;
    for (int32_t o = from; o < last; o += step) out.push_back(o);
    out.push_back(last);
    return out;
}

// The reads end as a capture ends: one more read at the last place confirms
// the rows that the last move brought.
std::vector<int32_t> Settled(std::vector<int32_t> offsets) {
    offsets.push_back(offsets.back());
    return offsets;
}

std::vector<StitchOutcome> Moves(size_t n) {
    std::vector<StitchOutcome> out(n, StitchOutcome::Moved);
    out.push_back(StitchOutcome::NoMove);
    return out;
}

std::vector<StitchOutcome> Repeat(std::vector<StitchOutcome> out, size_t n, StitchOutcome what) {
    out.insert(out.end(), n, what);
    return out;
}

TEST(Stitcher, BuildsTheExactPageFromSyntheticReads) {
    const auto M = StitchOutcome::Moved;
    const auto N = StitchOutcome::NoMove;
    const auto A = StitchOutcome::Ambiguous;
    const auto B = StitchOutcome::Blank;
    const Scene plain{16, 100, 0, 0, DistinctSeeds(400)};
    const Scene fixed{16, 100, 10, 8, DistinctSeeds(400)};
    const Scene tallHeader{16, 120, 45, 5, DistinctSeeds(400)};
    Scene blink{16, 300, 12, 6, DistinctSeeds(900)};
    blink.blinkTop = 330;  // first seen in a read with the block lit
    blink.blinkRows = 3;
    Scene scrollBar{160, 100, 10, 8, DistinctSeeds(400)};
    scrollBar.scrollBar = 17;
    Scene stillBlock{160, 120, 10, 8, DistinctSeeds(400)};
    stillBlock.stillTop = 50;  // a floating button over the content, away from the edges
    stillBlock.stillRows = 14;
    stillBlock.stillLeft = 70;
    stillBlock.stillRight = 100;
    const Scene wide{128, 200, 10, 8, DistinctSeeds(600)};
    const Scene wideFixed{16, 100, 10, 8, DistinctSeeds(600)};
    const StitchCase cases[] = {
        {"plain scroll", plain, Settled(Steps(0, 30, 300)), {}, Moves(10), 12, true},
        {"fixed header and footer", fixed, Settled(Steps(0, 30, 318)), {}, Moves(11), 13, true},
        {"header taller than one move", tallHeader, Settled(Steps(0, 15, 330)), {}, Moves(22), 24, true},
        {"blank margin is not a header", WithSeeds(plain, BlankTop(400, 50)), Settled(Steps(0, 20, 300)), {},
         Moves(15), 17, true},
        {"last partial move adds only the new rows", fixed, Settled({0, 40, 80, 120, 160, 200, 240, 280, 318}), {},
         Moves(8), 10, true},
        {"no move adds nothing", fixed, {0, 0, 0}, {}, {N, N}, 1, false},
        {"end of the content: moves, then none", fixed, {0, 60, 120, 180, 240, 300, 318, 318}, {},
         {M, M, M, M, M, M, N}, 8, true},
        {"periodic stretch follows the move per notch", WithSeeds(plain, Periodic(400, 100, 300, 20)),
         Settled(Steps(0, 30, 300)), {}, Moves(10), 12, true},
        {"repeating start: the smallest exact move, confirmed by the next step",
         WithSeeds(fixed, Periodic(400, 0, 200, 40)), Settled(Steps(0, 30, 318)), {}, Moves(11), 13, true},
        {"repeating start that no move per notch explains stops", WithSeeds(plain, Periodic(400, 0, 300, 20)),
         {100, 110, 145}, {}, {M, A}, 1, true},
        {"scroll bar position beats the move per notch", WithSeeds(plain, Periodic(400, 100, 300, 20)),
         Settled({0, 30, 60, 90, 140, 190}), {0, 3, 6, 9, 14, 19, 19}, Moves(5), 7, true},
        {"scrolled back up by the user", fixed, Settled({0, 60, 30, 90, 150, 120, 190, 250, 318}), {}, Moves(8), 10,
         true},
        {"blinking block keeps the pixels of the read that confirmed them", blink, Settled(Steps(0, 60, 600)), {},
         Moves(10), 12, true},
        {"scroll bar band whose thumb moves", scrollBar, Settled(Steps(0, 30, 318)), {}, Moves(11), 13, true},
        {"still block inside the area", stillBlock, Settled(Steps(0, 25, 298)), {}, Moves(12), 14, true},
        {"blank stretch three areas tall is followed on trust",
         WithSeeds(wideFixed, Blank(600, 150, 450)), Settled(Steps(0, 30, 518)), {},
         Repeat(Repeat(Repeat({M, M, M, M, M}, 7, B), 6, M), 1, N), 20, true},
        {"blank stretch that is the end: the rows taken on trust go again",
         WithSeeds(wideFixed, Blank(700, 300, 700)), Steps(0, 30, 618), {},
         Repeat(Repeat(Repeat({M, M, M, M, M, M, M, M, M, M}, 10, B), 1, N), 0, N), 22, true, false, 382},
        {"two-phase painter: new rows stale at first, right one read later", wide, Settled(Steps(0, 30, 418)), {},
         Moves(14), 16, true, true},
    };
    for (const StitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene& s = c.scene;
        ASSERT_EQ(c.outcomes.size() + 1, c.offsets.size());
        auto pos = [&](size_t i) -> std::optional<int32_t> {
            if (c.scrollPos.empty()) return std::nullopt;
            return c.scrollPos[i];
        };
        std::vector<std::vector<uint32_t>> frames;
        std::vector<size_t> kept;
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            const bool stale = c.latePainter && i > 0 && i + 1 < c.offsets.size();
            frames.push_back(s.Frame(c.offsets[i], i % 2 == 1, stale ? c.offsets[i - 1] : -1));
        }
        fw::StitchState state;
        fw::StartStitch(state, View(frames[0], s), pos(0));
        kept.push_back(0);
        for (size_t i = 1; i < c.offsets.size(); ++i) {
            const auto step = fw::StitchFrame(state, View(frames[i], s), {1, pos(i)});
            EXPECT_EQ(int(step.outcome), int(c.outcomes[i - 1])) << "step " << i;
            if (step.outcome == StitchOutcome::Moved) {
                EXPECT_EQ(step.move, c.offsets[i] - c.offsets[i - 1]) << "step " << i;
            }
            if (step.outcome == StitchOutcome::Ambiguous) break;
            if (kept.size() < c.readsKept) kept.push_back(i);
        }
        const auto image = fw::ComposeStitched(state);
        const auto expected = Expected(s, frames, c.offsets, kept, c.moved, c.limitRow);
        EXPECT_EQ(image->width, s.width);
        EXPECT_EQ(size_t(image->height), expected.size() / size_t(s.width));
        EXPECT_EQ(fw::StitchedHeight(state), image->height);
        EXPECT_TRUE(Pixels(*image) == expected);
    }
}

TEST(Stitcher, MoveThatAddsNothingNewAndUnmatchedReadsAreReported) {
    const Scene s{16, 100, 0, 0, DistinctSeeds(400)};
    fw::StitchState state;
    const auto first = s.Frame(100, false);
    fw::StartStitch(state, View(first, s), std::nullopt);
    // Scrolled up past what was seen: a move, but no row to add above the start.
    auto step = fw::StitchFrame(state, View(s.Frame(70, false), s), {1, std::nullopt});
    EXPECT_EQ(int(step.outcome), int(StitchOutcome::Moved));
    EXPECT_EQ(step.move, -30);
    EXPECT_EQ(step.addedRows, 0);
    // A jump with no overlap cannot be placed.
    step = fw::StitchFrame(state, View(s.Frame(300, false), s), {1, std::nullopt});
    EXPECT_EQ(int(step.outcome), int(StitchOutcome::Ambiguous));
    EXPECT_EQ(fw::StitchedHeight(state), 100);
}

TEST(Stitcher, StopsAtTheLargestPictureWithTheFooterKept) {
    // 16384 pixels wide: 1024 rows reach the 16 Mi-pixel limit.
    const Scene s{16384, 100, 0, 5, DistinctSeeds(2000)};
    fw::StitchState state;
    fw::StartStitch(state, View(s.Frame(0, false), s), std::nullopt);
    StitchOutcome last = StitchOutcome::Moved;
    int32_t offset = 0;
    while (offset < 1500 && last == StitchOutcome::Moved) {
        offset += 80;
        last = fw::StitchFrame(state, View(s.Frame(offset, false), s), {1, std::nullopt}).outcome;
    }
    EXPECT_EQ(int(last), int(StitchOutcome::Full));
    // The rows of the last step are final once a read at the same place shows them.
    EXPECT_LT(fw::StitchedHeight(state), 1024);
    const auto again = fw::StitchFrame(state, View(s.Frame(offset, false), s), {0, std::nullopt});
    EXPECT_EQ(int(again.outcome), int(StitchOutcome::NoMove));
    EXPECT_EQ(fw::StitchedHeight(state), 1024);
    const auto image = fw::ComposeStitched(state);
    EXPECT_EQ(image->height, 1024);
    EXPECT_EQ(image->PixelAt(7, 1018), s.PagePixel(1018, 7, false));
    EXPECT_EQ(image->PixelAt(7, 1023), Noise(0xBBBB0000u + 99u, 7));
}

TEST(ScrollCanvas, ChargesCommittedPagesAsItGrowsAndGivesThemBack) {
    const uint32_t before = fw::PixelBudget::Outstanding();
    {
        fw::ScrollCanvas canvas(1920);
        EXPECT_EQ(canvas.MaxRows(), 8738);
        EXPECT_EQ(fw::PixelBudget::Outstanding(), before);
        canvas.Resize(10);
        const size_t small = canvas.CommittedBytes();
        EXPECT_GE(small, size_t(1920) * 4 * 10);
        EXPECT_EQ(fw::PixelBudget::Outstanding(), before + small);
        canvas.Row(9)[0] = 1;
        canvas.Resize(8738);
        EXPECT_EQ(canvas.Row(9)[0], 1);  // grown in place
        EXPECT_GE(canvas.CommittedBytes(), size_t(1920) * 4 * 8738);
        EXPECT_LE(canvas.CommittedBytes(), size_t(64) << 20);
        EXPECT_EQ(fw::PixelBudget::Outstanding(), before + canvas.CommittedBytes());
        EXPECT_THROW(canvas.Resize(8739), std::runtime_error);
    }
    EXPECT_EQ(fw::PixelBudget::Outstanding(), before);
}

}  // namespace
