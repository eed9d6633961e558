// Reading the real screen: a pattern window of this test is shown, captured
// per monitor and composed, and compared pixel by pixel.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "capture/display_snapshot.h"
#include "capture/pixel_budget.h"
#include "capture/screen_capture.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "test_support.h"

namespace {

using fw::PixelRect;
using fwtest::PatternWindow;

using fwtest::kBlack;
using fwtest::Mismatches;
using fwtest::RectOf;

// The value expected in the overlay's darkened copy: each colour channel at 45 percent, rounded
// down, with alpha set to 255. For 0xFFC86432 the channels 200, 100 and 50 become 90, 45 and 22,
// which gives 0xFF5A2D16.
uint32_t Dimmed(uint32_t pixel) {
    auto dim = [](uint32_t v) { return v * 45 / 100; };
    return 0xFF000000u | dim((pixel >> 16) & 0xFF) << 16 | dim((pixel >> 8) & 0xFF) << 8 | dim(pixel & 0xFF);
}

// Rows lie top-down without padding, four bytes a pixel: at width 256, the pixel (3, 2) starts at
// byte (2 * 256 + 3) * 4 = 2060. Nothing checks the range, so callers must keep x and y inside the
// surface.
uint32_t SurfacePixel(const fw::DibSurface& surface, int32_t x, int32_t y) {
    uint32_t value;
    std::memcpy(&value, surface.bits() + (size_t(y) * surface.width() + x) * 4, 4);
    return value;
}

// The pattern where the window is, black outside every monitor; elsewhere
// (the desktop around the window) anything opaque.
std::function<uint32_t(int, int)> PatternOrBlack(const PatternWindow& window, const fw::DisplaySnapshot& snapshot,
                                                 const fw::Image& image, const PixelRect& rect) {
    // The window, snapshot and image are held by reference, so the returned function must not
    // outlive them; the rectangle is copied.
    return [&window, &snapshot, &image, rect](int x, int y) -> uint32_t {
        if (window.Covers(x, y)) return window.ExpectedAt(x, y);
        for (const fw::MonitorInfo& m : snapshot.monitors) {
            if (x >= m.rect.left && x < m.rect.right && y >= m.rect.top && y < m.rect.bottom) {
                // Gives back the image's own colour with full alpha, so a desktop pixel of
                // whatever colour matches, but one that is not opaque counts as a mismatch.
                // Subtracting the rectangle's corner turns screen coordinates into image
                // coordinates.
                return image.PixelAt(x - rect.left, y - rect.top) | kBlack;
            }
        }
        return kBlack;
    };
}

// Every test here must also give back the pixel budget it took. TearDown runs after the test
// body's local captures and images are destroyed, so a surface still held by then shows up as a
// difference.
class ScreenCapture : public ::testing::Test {
protected:
    // The count is compared with its value before the test, not with zero, so that pixels held
    // from earlier are not blamed on this test.
    void SetUp() override { budgetBefore_ = fw::PixelBudget::Outstanding(); }
    void TearDown() override { EXPECT_EQ(fw::PixelBudget::Outstanding(), budgetBefore_); }

    // Captures rect (overlay or not) until the window's pattern shows there.
    static bool WaitForPattern(const PatternWindow& window, bool overlay, const PixelRect& rect) {
        // A new window may reach the screen some time after its creation, so each try takes a
        // fresh snapshot and capture; those of a failed try are released before the next.
        return fwtest::WaitFor([&] {
            const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
            const auto captures = fw::CaptureMonitors(snapshot, overlay, rect);
            const fw::ImagePtr image = fw::ComposeCapture(captures, rect, nullptr, 0, 0);
            return Mismatches(*image, rect, PatternOrBlack(window, snapshot, *image, rect)) == 0;
        });
    }

private:
    uint32_t budgetBefore_ = 0;
};

// A small area is read in one piece; a large one in bands of rows, whose
// seams must neither drop nor repeat a row.
TEST_F(ScreenCapture, RegionReadsTheWindowExactly) {
    struct Case {
        int x, y, width, height;
    };
    // Both windows must fit on the first monitor, because one capture of that monitor is expected:
    // the larger one reaches x = 90 + 1500 = 1590 and y = 70 + 900 = 970.
    for (const Case& c : {Case{400, 300, 256, 160}, Case{90, 70, 1500, 900}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        PatternWindow window(c.x, c.y, c.width, c.height);
        ASSERT_TRUE(window.hwnd());
        const PixelRect rect = RectOf(window);
        ASSERT_TRUE(WaitForPattern(window, false, rect));

        const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
        // Captured again after the wait so that the raw surface is compared, without
        // ComposeCapture in between.
        const auto captures = fw::CaptureMonitors(snapshot, false, rect);
        ASSERT_EQ(captures.size(), 1u);
        EXPECT_EQ(captures[0].captured, rect);
        EXPECT_EQ(captures[0].monitor, snapshot.monitors[0]);
        EXPECT_EQ(captures[0].dimmed, nullptr);
        // The size is asserted, not just expected, because the loops below read the surface up to
        // the case's width and height.
        ASSERT_EQ(captures[0].surface->width(), c.width);
        ASSERT_EQ(captures[0].surface->height(), c.height);
        // Mismatches are counted and reported once; an expectation per pixel could print over a
        // million failures for the large case.
        size_t wrong = 0;
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                // Alpha included: the screen read leaves it undefined, the capture makes it 255.
                if (SurfacePixel(*captures[0].surface, x, y) != window.ExpectedAt(rect.left + x, rect.top + y)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(ScreenCapture, OverlayHoldsWholeMonitorsWithAnExactlyDimmedCopy) {
    PatternWindow window(600, 500, 256, 100);
    ASSERT_TRUE(window.hwnd());
    ASSERT_TRUE(WaitForPattern(window, true, RectOf(window)));

    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    // The empty rectangle is accepted because the overlay flag asks for whole monitors; without
    // that flag the same request throws, as EmptyRequestIsRefused shows.
    const auto captures = fw::CaptureMonitors(snapshot, true, PixelRect{});
    ASSERT_EQ(captures.size(), snapshot.monitors.size());
    for (size_t i = 0; i < captures.size(); ++i) {
        const fw::MonitorCapture& c = captures[i];
        EXPECT_EQ(c.captured, snapshot.monitors[i].rect);
        ASSERT_NE(c.dimmed, nullptr);
        size_t wrong = 0;
        for (int32_t y = 0; y < c.surface->height(); ++y) {
            for (int32_t x = 0; x < c.surface->width(); ++x) {
                const uint32_t pixel = SurfacePixel(*c.surface, x, y);
                if (pixel >> 24 != 0xFF) ++wrong;
                // The dimmed copy is checked against the bright surface of the same capture, so
                // desktop pixels of unknown colour are covered too.
                if (SurfacePixel(*c.dimmed, x, y) != Dimmed(pixel)) ++wrong;
                // The pattern is addressed in screen coordinates. On a monitor that starts at
                // -1920, surface column 100 is screen column -1820.
                const int sx = c.captured.left + x;
                const int sy = c.captured.top + y;
                if (window.Covers(sx, sy) && pixel != window.ExpectedAt(sx, sy)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0u) << "monitor " << i;
    }
}

TEST_F(ScreenCapture, RectanglePartlyOutsideEveryMonitorIsBlackThere) {
    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    const PixelRect screen = snapshot.virtualBounds;
    PatternWindow window(screen.right - 120, screen.bottom - 80, 120, 80);  // the bottom-right corner
    ASSERT_TRUE(window.hwnd());
    // Reaches 60 pixels past the right edge and 40 past the bottom, so the picture is 180 by 120:
    // the window fills its top-left 120 by 80, and the rest lies beyond all monitors.
    const PixelRect rect{screen.right - 120, screen.bottom - 80, screen.right + 60, screen.bottom + 40};
    ASSERT_TRUE(WaitForPattern(window, false, rect));

    // Composing twice from one overlay capture gives the same picture.
    const auto captures = fw::CaptureMonitors(snapshot, true, PixelRect{});
    // The second round would differ if composing changed the captured surfaces.
    for (int round = 0; round < 2; ++round) {
        const fw::ImagePtr image = fw::ComposeCapture(captures, rect, nullptr, 0, 0);
        ASSERT_EQ(image->width, 180);
        ASSERT_EQ(image->height, 120);
        EXPECT_EQ(Mismatches(*image, rect,
                             [&](int x, int y) {
                                 return window.Covers(x, y) ? window.ExpectedAt(x, y) : kBlack;
                             }),
                  0u);
    }
}

TEST_F(ScreenCapture, RectangleOutsideEveryMonitorComposesToBlack) {
    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    // Starts 10 pixels right of the rightmost monitor edge and is 100 by 50, so it has an area but
    // meets no monitor.
    const PixelRect rect{snapshot.virtualBounds.right + 10, 0, snapshot.virtualBounds.right + 110, 50};
    const auto captures = fw::CaptureMonitors(snapshot, false, rect);
    EXPECT_TRUE(captures.empty());
    // With no captures to draw from, the picture still gets its size from the rectangle.
    const fw::ImagePtr image = fw::ComposeCapture(captures, rect, nullptr, 0, 0);
    EXPECT_EQ(Mismatches(*image, rect, [](int, int) { return kBlack; }), 0u);
}

TEST_F(ScreenCapture, EmptyRequestIsRefused) {
    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    try {
        // Left equals right, so the width is 0 although the height is 100.
        fw::CaptureMonitors(snapshot, false, PixelRect{100, 100, 100, 200});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The text is compared because std::runtime_error alone could come from some other failure
        // of the capture.
        EXPECT_STREQ(e.what(), "pixel budget");
    }
}

}  // namespace
