// The selection overlay on two monitors side by side.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <vector>

#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;

TEST(OverlayDualE2E, OneWindowPerMonitorAndASelectionAcrossBothIsOneImage) {
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "this suite needs the two-monitor display";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A pattern across the seam at x=1920, shown by another process.
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 1700 300 500 400 Seam");
    ASSERT_NE(fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"Seam", other.id()), nullptr);
    FernwickInstance app;
    fw::Config config;
    // The name carries mode and size, so the file name checked at the end also proves the
    // dimensions.
    config.Pattern = L"{mode}_{w}x{h}";
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    std::vector<RECT> windows;
    ASSERT_TRUE(fwtest::WaitFor([&] {
        // The condition runs many times; without clearing, windows found by earlier polls would be
        // counted again.
        windows.clear();
        HWND w = nullptr;
        // Passing the last window found continues the search after it, and null starts from the
        // top.
        while ((w = FindWindowExW(nullptr, w, L"FernwickOverlay", L"Fernwick selection")) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            RECT r;
            GetWindowRect(w, &r);
            // Overlays of another process and windows not yet visible do not count.
            if (pid == app.id() && IsWindowVisible(w)) windows.push_back(r);
        }
        return windows.size() == 2;
    }));
    // The search returns windows in stacking order, which says nothing about their position, so
    // they are sorted from left to right before being compared.
    std::sort(windows.begin(), windows.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    EXPECT_EQ(windows[0].left, 0);
    EXPECT_EQ(windows[0].right, 1920);
    EXPECT_EQ(windows[1].left, 1920);
    EXPECT_EQ(windows[1].right, 3200);
    // The second window has its own monitor's height of 1024, not the 1080 of the first.
    EXPECT_EQ(windows[1].bottom, 1024);

    // Input is awaited at the very point where the drag begins.
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id(), 1800, 350));
    // The drag starts on the first monitor's window and ends on the second's.
    fwtest::DragOnOverlay(1800, 350, 2100, 600);
    fwtest::PressKeys({VK_RETURN});
    // The selection is 2100 - 1800 = 300 wide and 600 - 350 = 250 high. 120 of its columns come
    // from the first monitor and 180 from the second, and all of it lies inside the pattern window
    // placed at (1700,300).
    app.ExpectOnePatternShot(L"region_300x250.png", {1800, 350, 2100, 600}, {1700, 300});
    CoUninitialize();
}

}  // namespace
