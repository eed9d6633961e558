// What a capture started from the tray takes: never the tray itself, and
// never a menu that was open when the request came.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/host_ids.h"
#include "com_test.h"
#include "fernwick_process.h"
#include "input.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "test_support.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;

class CaptureTargetE2E : public fwtest::ComTest {
protected:
    // The tray menu of the program, opened as the shell asks for it, once its
    // own loop runs.
    static HWND OpenTrayMenu(const FernwickInstance& app) {
        PostMessageW(app.host(), fw::WM_TRAY_CALLBACK, 0, MAKELPARAM(WM_CONTEXTMENU, fw::kTrayIconId));
        HWND menu = fwtest::FindTopWindow(L"#32768", nullptr, app.id(), 5000);
        if (!menu || !fwtest::WaitFor([&] { return IsWindowVisible(menu) != FALSE; })) return nullptr;
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(menu, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
        return menu;
    }
    static bool NoOverlay(const FernwickInstance& app) {
        return fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0) == nullptr;
    }
};

// 当前窗口截图 from the tray menu takes the window that was in front before
// the tray was clicked, although the click put the tray in front.
TEST_F(CaptureTargetE2E, TheTrayMenusWindowCaptureTakesTheWindowInFrontBeforeTheTray) {
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 500 300 333 211 InFrontBefore");
    HWND target = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"InFrontBefore", other.id());
    ASSERT_NE(target, nullptr);
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"{mode}_{w}x{h}.png";
    ASSERT_TRUE(app.StartWith(config));
    ASSERT_TRUE(app.TrayIconShown());
    SetForegroundWindow(target);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == target; }));
    // Wine never runs the foreground hook: its message is posted here.
    PostMessageW(app.host(), fw::WM_FOREGROUND_CHANGED, reinterpret_cast<WPARAM>(target), 0);

    // A real right click on the program's icon, the first in the tray.
    HWND tray = FindWindowW(nullptr, L"Wine System Tray");
    ASSERT_NE(tray, nullptr);
    POINT icon = {GetSystemMetrics(SM_CXSMICON) / 2 + 2, GetSystemMetrics(SM_CYSMICON) / 2 + 2};
    ClientToScreen(tray, &icon);
    fwtest::MoveMouse(icon.x, icon.y);
    fwtest::RightClick();
    HWND menu = fwtest::FindTopWindow(L"#32768", nullptr, app.id(), 5000);
    ASSERT_NE(menu, nullptr) << "no menu from the tray click";
    ASSERT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(menu) != FALSE; }));
    // The tray took the foreground with the click: as the hook would report.
    PostMessageW(app.host(), fw::WM_FOREGROUND_CHANGED, reinterpret_cast<WPARAM>(tray), 0);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(menu, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    // 当前窗口截图 is the menu's third item.
    for (int i = 0; i < 3; ++i) fwtest::PressKeys({VK_DOWN});
    fwtest::PressKeys({VK_RETURN});

    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], L"window_333x211.png");
    fwtest::ExpectPatternPng(fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]), {0, 0, 333, 211}, {0, 0});
}

// A capture requested while the tray menu is open waits until the menu has
// gone: the menu is not in the picture and does not take the first Esc.
TEST_F(CaptureTargetE2E, ACaptureRequestedWhileAMenuIsOpenStartsOnceItHasGone) {
    // In a program of its own, which repaints as soon as the menu uncovers it:
    // this display keeps no copy of covered windows.
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 600 300 500 400 BelowTheMenu");
    HWND below = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"BelowTheMenu", other.id());
    ASSERT_NE(below, nullptr);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));

    // The full screen: the menu, opened over the pattern, is not in it.
    fwtest::MoveMouse(700, 350);
    HWND menu = OpenTrayMenu(app);
    ASSERT_NE(menu, nullptr);
    PostMessageW(app.host(), WM_COMMAND, fw::CommandFullScreen, 0);
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_FALSE(IsWindowVisible(menu));
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]);
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::Mismatches(png, {600, 300, 1100, 700}, 0, 0,
                                 [](int x, int y) { return fwtest::kBlack | fwtest::PatternColor(x - 600, y - 300); }),
              0u);

    // A region selection: the first Esc ends it.
    ASSERT_TRUE(fwtest::WaitFor([&] { return NoOverlay(app); }));
    menu = OpenTrayMenu(app);
    ASSERT_NE(menu, nullptr);
    PostMessageW(app.host(), WM_COMMAND, fw::CommandRegion, 0);
    HWND overlay = fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 10000);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == overlay && !IsWindowVisible(menu); }));
    fwtest::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return NoOverlay(app); }, 5000)) << "the first Esc did not end the selection";
}

}  // namespace
