/*
 * Checks that ComposeCapture assembles one picture from several captured monitors, using surfaces
 * filled in memory instead of a real screen. MakeCapture gives every pixel a value computed from
 * its entry and screen position, and Expected computes the same value independently from the
 * rectangles. Comparing the two pixel by pixel shows a shifted, swapped or missing area. The tests
 * also watch the source surfaces and the shared pixel budget for side effects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "capture/pixel_budget.h"
#include "capture/screen_capture.h"

namespace {

using fw::MonitorCapture;
using fw::PixelRect;

constexpr uint32_t kBlack = 0xFF000000u;
// The same value as EntryPixel(1, 213, 923), a position that none of the cases reach. Finding it
// in a result would therefore mean that the dimmed copy was read instead of the surface.
constexpr uint32_t kDimmedMarker = 0xFF13579Bu;

// A distinct opaque value per entry and screen position.
uint32_t EntryPixel(uint32_t seed, int32_t x, int32_t y) {
    // Ten bits each for x and y, with the seed above them. The mask also handles positions left of
    // or above the primary monitor: x = -40 becomes 984.
    return 0xFF000000u | (seed << 20) | (uint32_t(x & 0x3FF) << 10) | uint32_t(y & 0x3FF);
}

MonitorCapture MakeCapture(const PixelRect& captured, uint32_t seed, bool withDimmed) {
    MonitorCapture entry;
    entry.captured = captured;
    entry.monitor.rect = captured;
    entry.surface = std::make_unique<fw::DibSurface>();
    entry.surface->create(int32_t(captured.Width()), int32_t(captured.Height()));
    for (int32_t y = captured.top; y < captured.bottom; ++y) {
        for (int32_t x = captured.left; x < captured.right; ++x) {
            const uint32_t value = EntryPixel(seed, x, y);
            // Surfaces start at the entry's own corner, with rows packed at four bytes per pixel.
            // In entry {20,10,60,40} the screen pixel (21,11) sits at byte (1 * 40 + 1) * 4 = 164.
            std::memcpy(entry.surface->bits() + (size_t(y - captured.top) * captured.Width() + (x - captured.left)) * 4,
                        &value, 4);
        }
    }
    if (withDimmed) {
        entry.dimmed = std::make_unique<fw::DibSurface>();
        entry.dimmed->create(int32_t(captured.Width()), int32_t(captured.Height()));
        for (size_t i = 0; i < size_t(captured.Width() * captured.Height()); ++i) {
            std::memcpy(entry.dimmed->bits() + i * 4, &kDimmedMarker, 4);
        }
    }
    return entry;
}

// The loop runs on after a hit, so the last entry covering a point wins. The seed i + 1 has to
// match the one the test passes to MakeCapture.
uint32_t Expected(const std::vector<PixelRect>& entries, int32_t x, int32_t y) {
    uint32_t value = kBlack;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PixelRect& c = entries[i];
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) value = EntryPixel(uint32_t(i + 1), x, y);
    }
    return value;
}

std::vector<uint8_t> Bytes(const fw::DibSurface& s) {
    return {s.bits(), s.bits() + size_t(s.width()) * s.height() * 4};
}

TEST(ComposeCapture, CopiesCoveredPixelsAndBlacksOutTheRest) {
    struct Case {
        const char* what;
        std::vector<PixelRect> entries;
        PixelRect rect;
    } cases[] = {
        // Monitors of different heights; the corner below the shorter is uncovered.
        {"straddling two monitors", {{0, 0, 40, 30}, {40, 0, 70, 24}}, {30, 20, 60, 35}},
        {"inside one monitor", {{0, 0, 40, 30}, {40, 0, 70, 24}}, {45, 3, 60, 20}},
        {"overlapping entries, later wins", {{0, 0, 40, 30}, {20, 10, 60, 40}}, {-5, -5, 65, 45}},
        {"left of the primary", {{-40, -10, 0, 20}, {0, 0, 30, 30}}, {-45, -12, 10, 25}},
        {"outside every monitor", {{0, 0, 40, 30}}, {100, 100, 110, 105}},
        {"no captures", {}, {0, 0, 7, 3}},
        {"one pixel", {{0, 0, 40, 30}}, {39, 29, 40, 30}},
    };
    // Taken before any capture is made, so the check after the loop covers the surfaces and the
    // images of every case.
    const uint32_t base = fw::PixelBudget::Outstanding();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MonitorCapture> captures;
        // Only the first entry gets a dimmed copy, so entries with and without one are composed
        // together.
        for (size_t i = 0; i < c.entries.size(); ++i) captures.push_back(MakeCapture(c.entries[i], uint32_t(i + 1), i == 0));
        std::vector<std::vector<uint8_t>> before;
        for (const MonitorCapture& m : captures) before.push_back(Bytes(*m.surface));

        const fw::ImagePtr image = fw::ComposeCapture(captures, c.rect, nullptr, 0, 0);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, c.rect.Width());
        ASSERT_EQ(image->height, c.rect.Height());
        int wrong = 0;
        for (int32_t y = 0; y < image->height; ++y) {
            for (int32_t x = 0; x < image->width; ++x) {
                // Image coordinates start at the rectangle's corner. In the first case image pixel
                // (15,4) is screen position (45,24), just below the shorter monitor, and must be
                // black.
                const uint32_t want = Expected(c.entries, c.rect.left + x, c.rect.top + y);
                const uint32_t got = image->PixelAt(x, y);
                // The counter goes up only on a mismatch. The first five are printed and the rest
                // merely counted, which keeps a badly wrong picture from flooding the log.
                if (got != want && wrong++ < 5) {
                    ADD_FAILURE() << std::hex << "at " << std::dec << x << "," << y << std::hex << " got " << got
                                  << " want " << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // Composing must only read the captures: every surface has to match the bytes saved
        // beforehand.
        for (size_t i = 0; i < captures.size(); ++i) EXPECT_EQ(Bytes(*captures[i].surface), before[i]);
    }
    EXPECT_EQ(fw::PixelBudget::Outstanding(), base);
}

TEST(ComposeCapture, RefusesAnEmptyRectangleWithoutCharging) {
    std::vector<MonitorCapture> captures;
    captures.push_back(MakeCapture({0, 0, 10, 10}, 1, true));
    const uint32_t before = fw::PixelBudget::Outstanding();
    // One rectangle has zero width, the other is inverted with left 5 and right 4.
    for (const PixelRect& rect : {PixelRect{0, 0, 0, 5}, PixelRect{5, 5, 4, 6}}) {
        try {
            fw::ComposeCapture(captures, rect, nullptr, 0, 0);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // The exact text matters: it names an unusable size, as distinct from "pixel budget
            // exceeded" for a sum that is too large.
            EXPECT_STREQ(e.what(), "pixel budget");
        }
    }
    EXPECT_EQ(fw::PixelBudget::Outstanding(), before);
}

}  // namespace
