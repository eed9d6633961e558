// The delayed capture of the real program: its countdown window, the global
// Esc, and the window in front when the countdown ends.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include "com_test.h"
#include "fernwick_process.h"
#include "hotkey_holder.h"
#include "input.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "review_driving.h"
#include "test_support.h"

namespace {

using fwtest::FernwickInstance;

class DelayedCaptureE2E : public fwtest::ComTest {};

TEST_F(DelayedCaptureE2E, EscInAnotherProgramCancelsTheCountdownAndIsFreedAgain) {
    const fwtest::PatternWindow front(300, 200, 400, 300);
    FernwickInstance app;
    fw::Config config;
    config.Delay = 10;
    config.DelayMode = fw::DelayModeFullScreen;
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1005, 0);
    const fwtest::ReviewWindowView countdown(app.id());
    ASSERT_TRUE(countdown.Exists());
    EXPECT_TRUE(countdown.WaitForStatus(L"延时截图：10 秒，Esc 或取消结束。"));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_ESCAPE, MOD_NOREPEAT), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));

    // Esc typed while a window of this (other) process is in front.
    SetForegroundWindow(front.hwnd());
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == front.hwnd(); }));
    fwtest::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(fwtest::WaitFor([&] { return !countdown.Exists(); }));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_ESCAPE, MOD_NOREPEAT), 0u);

    // Nothing was captured: the next capture is the first file.
    ASSERT_TRUE(app.CaptureUntilShots(1002, 1));
    EXPECT_EQ(fwtest::ListFiles(app.ShotsFolder(), L"*.png").size(), 1u);
}

TEST_F(DelayedCaptureE2E, WindowModeTakesTheWindowInFrontWhenTheCountdownEnds) {
    // Windows of another process: the program never captures its own, and
    // this test's windows would count as its own only there.
    fwtest::Process first(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 100 100 300 200 AtStart");
    fwtest::Process second(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 600 350 240 160 AtZero");
    HWND atStart = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"AtStart", first.id());
    HWND atZero = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"AtZero", second.id());
    ASSERT_TRUE(atStart && atZero);
    FernwickInstance app;
    fw::Config config;
    config.Delay = 5;
    config.DelayMode = fw::DelayModeWindow;
    config.Pattern = L"{mode}_{w}x{h}";
    ASSERT_TRUE(app.StartWith(config));
    SetForegroundWindow(atStart);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == atStart; }));

    PostMessageW(app.host(), WM_COMMAND, 1005, 0);
    const fwtest::ReviewWindowView countdown(app.id());
    ASSERT_TRUE(countdown.Exists());
    ASSERT_TRUE(countdown.WaitForStatus(L"延时截图：5 秒，Esc 或取消结束。"));
    // The user clicks another window to the front during the countdown, and
    // clicks again whenever the countdown window's own activation, which
    // Wine may deliver late, takes the front back before the last second.
    // Where the system placed the countdown window is not the test's concern:
    // keep it off the window to be clicked.
    SetWindowPos(countdown.window(), nullptr, 1250, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const std::wstring lastSecond = L"延时截图：1 秒，Esc 或取消结束。";
    int clicks = 0;
    ASSERT_TRUE(fwtest::WaitFor(
        [&] {
            if (clicks == 0 || (GetForegroundWindow() != atZero && clicks < 10)) {
                fwtest::MoveMouse(720, 430);
                fwtest::LeftDown();
                fwtest::LeftUp();
                ++clicks;
                fwtest::WaitFor([&] { return GetForegroundWindow() == atZero; }, 500);
            }
            return countdown.Status() == lastSecond && GetForegroundWindow() == atZero;
        },
        8000))
        << "clicks " << clicks << ", in front " << (GetForegroundWindow() == atZero) << ", countdown in front "
        << (GetForegroundWindow() == countdown.window());

    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names, std::vector<std::wstring>{L"window_240x160.png"});
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]);
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::Mismatches(png, {0, 0, 240, 160}, 0, 0,
                                 [](int x, int y) { return fwtest::kBlack | fwtest::PatternColor(x, y); }),
              0u);
}

}  // namespace
