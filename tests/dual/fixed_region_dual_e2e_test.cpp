// A fixed region defined on the second monitor, captured after a restart.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include "config/config_reader.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;

TEST(FixedRegionDualE2E, RegionOnTheSecondMonitorIsAnchoredAndCapturedExactlyAfterARestart) {
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "this suite needs the two-monitor display";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The pattern covers x 2000 to 2700 and y 200 to 700, wholly on the second monitor, and
    // belongs to another process.
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 2000 200 700 500 Second");
    ASSERT_NE(fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"Second", other.id()), nullptr);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    PostMessageW(app.host(), WM_COMMAND, 1006, 0);
    // The probe point is on the second monitor but outside both the pattern and the coming drag.
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id(), 2900, 600));
    fwtest::DragOnOverlay(2100, 250, 2400, 430);
    fwtest::PressKeys({VK_RETURN});
    // The stored file is read only after the overlay has gone, because Return is handled in the
    // other process and an earlier read could find the old settings.
    ASSERT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0); }));

    // Inside one monitor the region is anchored to that display.
    const fw::Config stored = fw::ReadConfigFile(app.PathIn(L"Fernwick.ini"));
    EXPECT_TRUE(stored.FixedValid);
    EXPECT_FALSE(stored.FixedMode);
    EXPECT_EQ(stored.FixedRect, (fw::PixelRect{2100, 250, 2400, 430}));
    // The anchor is the whole rectangle of the monitor, not the selected part of it.
    EXPECT_EQ(stored.Anchor, (fw::PixelRect{1920, 0, 3200, 1024}));
    EXPECT_FALSE(stored.Identity.empty());
    app.Stop();

    // No configuration is handed over this time, so the shot below depends on the region that the
    // first run stored.
    ASSERT_TRUE(app.Start());
    const fwtest::DecodedPng png = app.HotkeyShot({VK_CONTROL, VK_SHIFT, VK_F3});
    ASSERT_EQ(png.hr, S_OK);
    // The size follows from the selection: 2400 - 2100 = 300 and 430 - 250 = 180.
    ASSERT_EQ(png.width, 300u);
    ASSERT_EQ(png.height, 180u);
    // Image pixel (0,0) is screen point (2100,250). The pattern counts from its window's corner at
    // (2000,200), so that pixel must show pattern position (100,50).
    EXPECT_EQ(fwtest::Mismatches(png, {2100, 250, 2400, 430}, 2100, 250,
                                 [](int x, int y) { return fwtest::kBlack | fwtest::PatternColor(x - 2000, y - 200); }),
              0u);
    CoUninitialize();
}

}  // namespace
