// Capturing and composing across the two monitors of the test layout.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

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

// Each test must also give back all the pixel budget it took. Captures and composed images are
// locals of the test body, so they are destroyed before TearDown compares the count.
class ScreenCaptureDual : public ::testing::Test {
protected:
    // The count is compared with its starting value rather than with zero, so budget already held
    // elsewhere in the process does not fail a test.
    void SetUp() override { budgetBefore_ = fw::PixelBudget::Outstanding(); }
    void TearDown() override { EXPECT_EQ(fw::PixelBudget::Outstanding(), budgetBefore_); }

    // Polls a fresh capture of rect until it shows what expected says.
    static bool WaitForImage(bool overlay, const PixelRect& rect, const std::function<uint32_t(int, int)>& expected) {
        // A new window is not painted at once, so each attempt takes a new snapshot and capture
        // instead of comparing the same old pixels again.
        return fwtest::WaitFor([&] {
            const auto captures = fw::CaptureMonitors(fw::TakeDisplaySnapshot(), overlay, rect);
            return Mismatches(*fw::ComposeCapture(captures, rect, nullptr, 0, 0), rect, expected) == 0;
        });
    }

private:
    uint32_t budgetBefore_ = 0;
};

TEST_F(ScreenCaptureDual, RectangleAcrossBothMonitorsComposesBothParts) {
    // The window spans x 1820 to 2020, which puts 100 columns on each side of the seam at 1920.
    PatternWindow window(1820, 400, 200, 160);
    ASSERT_TRUE(window.hwnd());
    const PixelRect rect = RectOf(window);
    const auto expected = [&](int x, int y) { return window.ExpectedAt(x, y); };
    ASSERT_TRUE(WaitForImage(false, rect, expected));

    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    const auto captures = fw::CaptureMonitors(snapshot, false, rect);
    // A plain capture holds only the part of the rectangle on each monitor, split exactly at the
    // seam with no gap or overlap.
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(captures[0].captured, (PixelRect{1820, 400, 1920, 560}));
    EXPECT_EQ(captures[1].captured, (PixelRect{1920, 400, 2020, 560}));
    EXPECT_EQ(captures[1].monitor.deviceName, L"\\\\.\\DISPLAY2");
    EXPECT_EQ(Mismatches(*fw::ComposeCapture(captures, rect, nullptr, 0, 0), rect, expected), 0u);

    // The same rectangle cut out of the whole-monitor overlay capture.
    const auto overlay = fw::CaptureMonitors(snapshot, true, PixelRect{});
    // In overlay mode the rectangle passed is empty and yet both monitors are captured whole.
    // Composing then has to cut the rectangle out of images larger than itself.
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_EQ(overlay[0].captured, snapshot.monitors[0].rect);
    EXPECT_EQ(overlay[1].captured, snapshot.monitors[1].rect);
    // An overlay capture also carries a dimmed image, while the composed result must still show
    // the undimmed pixels.
    ASSERT_NE(overlay[1].dimmed, nullptr);
    EXPECT_EQ(Mismatches(*fw::ComposeCapture(overlay, rect, nullptr, 0, 0), rect, expected), 0u);
}

TEST_F(ScreenCaptureDual, AreaBelowTheShorterMonitorIsBlack) {
    // The window reaches below the 1024-pixel-high second monitor into screen
    // area that no monitor shows.
    PatternWindow window(2000, 950, 200, 130);
    ASSERT_TRUE(window.hwnd());
    const PixelRect rect = RectOf(window);
    // The window covers rows 950 to 1079. Rows up to 1023 are on the monitor and show the pattern;
    // the remaining 56 rows must be black.
    const auto expected = [&](int x, int y) { return y < 1024 ? window.ExpectedAt(x, y) : kBlack; };
    ASSERT_TRUE(WaitForImage(false, rect, expected));
    // Whole-monitor captures must give the same black rows as the plain ones.
    EXPECT_TRUE(WaitForImage(true, rect, expected));

    const auto captures = fw::CaptureMonitors(fw::TakeDisplaySnapshot(), false, rect);
    // The rectangle starts at x=2000, right of the first monitor's edge at 1920, so that monitor
    // contributes no capture at all.
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0].captured, (PixelRect{2000, 950, 2200, 1024}));
}

}  // namespace
