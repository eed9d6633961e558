// The real Fernwick.exe, started from a temporary folder and driven from this
// process: its windows, its messages, its exit codes.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/host_ids.h"
#include "support/fernwick_process.h"
#include "support/test_support.h"

namespace {

using fwtest::FernwickInstance;

TEST(HostE2E, StartsWithHostWindowAndTrayIconOnly) {
    FernwickInstance app;
    ASSERT_TRUE(app.Start());
    // Default configuration: tray only, no settings window.
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickSettings", nullptr, app.id(), 500), nullptr);
    EXPECT_TRUE(app.TrayIconShown());
    EXPECT_FALSE(IsWindowVisible(app.host()));
}

TEST(HostE2E, CloseAndExitCommandEndWithZero) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"menu command 1010", WM_COMMAND, 1010}};
    for (const Case& c : cases) {
        FernwickInstance app;
        ASSERT_TRUE(app.Start()) << c.name;
        PostMessageW(app.host(), c.message, c.wParam, 0);
        EXPECT_EQ(app.process().Wait(10000), 0) << c.name;
        EXPECT_EQ(FindWindowW(L"FernwickHost", L"Fernwick"), nullptr) << c.name;
    }
}

TEST(HostE2E, TrayCallbackOpensTheMenu) {
    FernwickInstance app;
    ASSERT_TRUE(app.Start());
    // A version-4 shell reports the event in the low word, the icon id high.
    PostMessageW(app.host(), fw::WM_TRAY_CALLBACK, 0, MAKELPARAM(WM_CONTEXTMENU, fw::kTrayIconId));
    HWND menu = fwtest::FindTopWindow(L"#32768", nullptr, app.id(), 5000);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(menu) != FALSE; }));
    // Another icon id is not ours: nothing happens.
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindowVisible(menu); }, 5000));
    PostMessageW(app.host(), fw::WM_TRAY_CALLBACK, 0, MAKELPARAM(WM_CONTEXTMENU, 2));
    EXPECT_EQ(fwtest::FindTopWindow(L"#32768", nullptr, app.id(), 700) &&
                  IsWindowVisible(fwtest::FindTopWindow(L"#32768", nullptr, app.id(), 0)),
              false);
    PostMessageW(app.host(), WM_CLOSE, 0, 0);
    EXPECT_EQ(app.process().Wait(10000), 0);
}

TEST(HostE2E, SecondInstanceExitsZeroAndWakesTheFirst) {
    FernwickInstance first;
    ASSERT_TRUE(first.Start());
    fwtest::Process second(first.exePath(), L"", first.folder());
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.Wait(10000), 0);
    EXPECT_NE(fwtest::FindTopWindow(L"FernwickSettings", nullptr, first.id(), 5000), nullptr);
    EXPECT_TRUE(first.process().Running());
}

// Another program's window is in front when the second start wakes the first:
// the settings window must come to the front, not open behind it.
TEST(HostE2E, SecondInstanceBringsTheSettingsWindowToTheFront) {
    FernwickInstance first;
    ASSERT_TRUE(first.Start());
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 300 200 400 300 InFront");
    HWND inFront = fwtest::FindTopWindow(L"FernwickTestPattern", L"InFront", other.id());
    ASSERT_NE(inFront, nullptr);
    SetForegroundWindow(inFront);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == inFront; }));
    fwtest::Process second(first.exePath(), L"", first.folder());
    EXPECT_EQ(second.Wait(10000), 0);
    HWND settings = fwtest::FindTopWindow(L"FernwickSettings", nullptr, first.id(), 5000);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == settings; }));
}

TEST(HostE2E, SmokeTestEndsWithZeroUnattended) {
    FernwickInstance app;
    ASSERT_TRUE(app.Launch(L"--smoke-test"));
    EXPECT_EQ(app.process().Wait(15000), 0);
}

TEST(HostE2E, SelfTestWithoutFolderStartsNormally) {
    FernwickInstance app;
    ASSERT_TRUE(app.Start(L"--self-test"));
    EXPECT_TRUE(app.process().Running());
}

}  // namespace
