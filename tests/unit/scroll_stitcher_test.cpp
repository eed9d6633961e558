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

    int32_t Band() const { return height - header - footer; }

    uint32_t PagePixel(int32_t row, int32_t x, bool blinkOn) const {
        if (blinkOn && row >= blinkTop && row < blinkTop + blinkRows && x >= 2 && x < 6) return 0xFFFF00FFu;
        return Noise(seeds[size_t(row)], uint32_t(x));
    }

    std::vector<uint32_t> Frame(int32_t offset, bool blinkOn) const {
        std::vector<uint32_t> px(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                uint32_t v;
                if (y < header) v = Noise(0xAAAA0000u + uint32_t(y), uint32_t(x));
                else if (y >= height - footer) v = Noise(0xBBBB0000u + uint32_t(y), uint32_t(x));
                else v = PagePixel(offset + y - header, x, blinkOn);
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

// What a correct stitch of the reads at `offsets` holds: the header, every page
// row the reads showed with the pixels of the read that showed it first, and
// the footer. `reads` limits how many reads count (a stop keeps what came before).
std::vector<uint32_t> Expected(const Scene& s, const std::vector<int32_t>& offsets, size_t reads, bool withFixed) {
    int32_t reached = 0;
    for (size_t i = 0; i < reads; ++i) reached = std::max(reached, offsets[i] + s.Band());
    std::vector<uint32_t> out;
    const auto first = s.Frame(offsets[0], false);
    const int32_t header = withFixed ? s.header : 0;
    for (int32_t y = 0; y < header; ++y) {
        out.insert(out.end(), first.begin() + y * s.width, first.begin() + (y + 1) * s.width);
    }
    // With no step that moved, the result is the first read, footer included, as it was.
    if (!withFixed) {
        return first;
    }
    for (int32_t row = 0; row < reached; ++row) {
        size_t seenIn = 0;
        while (!(row >= offsets[seenIn] && row < offsets[seenIn] + s.Band())) ++seenIn;
        for (int32_t x = 0; x < s.width; ++x) out.push_back(s.PagePixel(row, x, seenIn % 2 == 1));
    }
    for (int32_t y = s.height - s.footer; y < s.height; ++y) {
        out.insert(out.end(), first.begin() + y * s.width, first.begin() + (y + 1) * s.width);
    }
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

std::vector<StitchOutcome> Moves(size_t n) { return std::vector<StitchOutcome>(n, StitchOutcome::Moved); }

TEST(Stitcher, BuildsTheExactPageFromSyntheticReads) {
    const auto M = StitchOutcome::Moved;
    const auto N = StitchOutcome::NoMove;
    const auto A = StitchOutcome::Ambiguous;
    const Scene plain{16, 100, 0, 0, DistinctSeeds(400)};
    const Scene fixed{16, 100, 10, 8, DistinctSeeds(400)};
    const Scene tallHeader{16, 120, 45, 5, DistinctSeeds(400)};
    Scene blink{16, 300, 12, 6, DistinctSeeds(900)};
    blink.blinkTop = 330;  // first seen in a read with the block lit
    blink.blinkRows = 3;
    const StitchCase cases[] = {
        {"plain scroll", plain, Steps(0, 30, 300), {}, Moves(10), 11, true},
        {"fixed header and footer", fixed, Steps(0, 30, 318), {}, Moves(11), 12, true},
        {"header taller than one move", tallHeader, Steps(0, 15, 330), {}, Moves(22), 23, true},
        {"blank margin is not a header", WithSeeds(plain, BlankTop(400, 50)), Steps(0, 20, 300), {}, Moves(15), 16, true},
        {"last partial move adds only the new rows", fixed, {0, 40, 80, 120, 160, 200, 240, 280, 318}, {}, Moves(8), 9, true},
        {"no move adds nothing", fixed, {0, 0, 0}, {}, {N, N}, 1, false},
        {"end of the content: moves, then none", fixed, {0, 60, 120, 180, 240, 300, 318, 318}, {}, {M, M, M, M, M, M, N}, 8, true},
        {"periodic stretch follows the move per notch", WithSeeds(plain, Periodic(400, 100, 300, 20)),
         Steps(0, 30, 300), {}, Moves(10), 11, true},
        {"periodic stretch without any earlier move stops", WithSeeds(plain, Periodic(400, 100, 300, 20)),
         {100, 130}, {}, {A}, 1, false},
        {"scroll bar position beats the move per notch", WithSeeds(plain, Periodic(400, 100, 300, 20)),
         {0, 30, 60, 90, 140, 190}, {0, 3, 6, 9, 14, 19}, Moves(5), 6, true},
        {"scrolled back up by the user", fixed, {0, 60, 30, 90, 150, 120, 190, 250, 318}, {}, Moves(8), 9, true},
        {"blinking block keeps the pixels seen first", blink, Steps(0, 60, 600), {}, Moves(10), 11, true},
    };
    for (const StitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene& s = c.scene;
        ASSERT_EQ(c.outcomes.size() + 1, c.offsets.size());
        auto pos = [&](size_t i) -> std::optional<int32_t> {
            if (c.scrollPos.empty()) return std::nullopt;
            return c.scrollPos[i];
        };
        fw::StitchState state;
        const auto first = s.Frame(c.offsets[0], false);
        fw::StartStitch(state, View(first, s), pos(0));
        for (size_t i = 1; i < c.offsets.size(); ++i) {
            const auto frame = s.Frame(c.offsets[i], i % 2 == 1);
            const auto step = fw::StitchFrame(state, View(frame, s), {1, pos(i)});
            EXPECT_EQ(int(step.outcome), int(c.outcomes[i - 1])) << "step " << i;
            if (step.outcome == StitchOutcome::Moved) {
                EXPECT_EQ(step.move, c.offsets[i] - c.offsets[i - 1]) << "step " << i;
            }
            if (step.outcome == StitchOutcome::Ambiguous) break;
        }
        const auto image = fw::ComposeStitched(state);
        const auto expected = Expected(s, c.offsets, c.readsKept, c.moved);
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
    for (int32_t offset = 80; offset < 1500 && last == StitchOutcome::Moved; offset += 80) {
        last = fw::StitchFrame(state, View(s.Frame(offset, false), s), {1, std::nullopt}).outcome;
    }
    EXPECT_EQ(int(last), int(StitchOutcome::Full));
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
