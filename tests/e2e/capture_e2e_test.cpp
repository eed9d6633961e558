// Captures requested from the tray commands of the real program, checked
// pixel by pixel against a pattern window shown by the test.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <algorithm>

#include "com_test.h"
#include "fernwick_process.h"
#include "input.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "tray_balloon.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;

class CaptureE2E : public fwtest::ComTest {};

TEST_F(CaptureE2E, FullScreenCommandSavesTheScreenExactly) {
    fwtest::PatternWindow pattern(300, 200, 640, 400);
    ASSERT_TRUE(pattern.hwnd());
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));

    SYSTEMTIME before;
    GetLocalTime(&before);
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(L"shot_", 0), 0u) << names[0].c_str();
    // shot_YYYYMMDD_...: the capture's own date.
    wchar_t date[16];
    swprintf(date, 16, L"shot_%04u%02u%02u_", before.wYear, before.wMonth, before.wDay);
    EXPECT_EQ(names[0].rfind(date, 0), 0u);

    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]);
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(png.width, UINT(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(png.height, UINT(GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_EQ(fwtest::Mismatches(png, fwtest::RectOf(pattern), 0, 0,
                                 [&](int x, int y) { return pattern.ExpectedAt(x, y); }),
              0u);
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L".Fernwick-*.tmp").empty());
}

// Wine copies only cursors of the calling process (CopyIcon fails with 1402),
// as Windows refuses some cursors of other processes and of secure desktops:
// the pointer over this test's window is such a cursor for the program.
TEST_F(CaptureE2E, ACursorThatCannotBeCopiedIsLeftOutOfTheCapture) {
    fwtest::PatternWindow pattern(300, 200, 640, 400);
    ASSERT_TRUE(pattern.hwnd());
    SetForegroundWindow(pattern.hwnd());
    fwtest::MoveMouse(600, 400);
    ASSERT_TRUE(fwtest::WaitFor([] {
        CURSORINFO info = {};
        info.cbSize = sizeof(info);
        return GetCursorInfo(&info) && info.hCursor != nullptr && (info.flags & CURSOR_SHOWING);
    }));
    FernwickInstance app;
    fw::Config config;
    config.IncludeCursor = true;
    config.Pattern = L"cursor.png";
    ASSERT_TRUE(app.StartWith(config));

    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names, std::vector<std::wstring>{L"cursor.png"}) << "the capture failed instead of leaving the cursor out";
    EXPECT_EQ(fwtest::FindTopWindow(L"#32770", nullptr, app.id(), 300), nullptr) << "a message box";
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\cursor.png");
    ASSERT_EQ(png.hr, S_OK);
    // Nothing else changes: the screen exactly as it was, pointer area included.
    EXPECT_EQ(fwtest::Mismatches(png, fwtest::RectOf(pattern), 0, 0,
                                 [&](int x, int y) { return pattern.ExpectedAt(x, y); }),
              0u);
}

// The "saved" balloon of one capture is still up when the next one is taken:
// the second picture shows the screen as the first one did, balloon place
// included. The first was read before its own balloon was raised.
TEST_F(CaptureE2E, OurOwnBalloonIsNotInTheNextCapture) {
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"same";
    ASSERT_TRUE(app.StartWith(config));
    ASSERT_TRUE(app.TrayIconShown());
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    ASSERT_EQ(app.WaitForShots(1).size(), 1u);
    const std::wstring first = app.ShotsFolder() + L"\\same.png";
    ASSERT_TRUE(fwtest::WaitForBalloon(L"已保存：" + first));
    const RECT balloon = fwtest::ShownBalloonRect(L"已保存：" + first);
    ASSERT_LT(balloon.left, balloon.right);

    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    ASSERT_EQ(app.WaitForShots(2).size(), 2u);
    const fwtest::DecodedPng before = fwtest::ReadPngWithWic(first);
    const fwtest::DecodedPng after = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\same_001.png");
    ASSERT_EQ(before.hr, S_OK);
    ASSERT_EQ(after.hr, S_OK);
    // The shell's own tray window beside the balloon may repaint its icons
    // between the two captures; it is not ours to compare.
    RECT tray = {};
    GetWindowRect(FindWindowW(nullptr, L"Wine System Tray"), &tray);
    const auto inTray = [&](int x, int y) { return x >= tray.left && x < tray.right && y >= tray.top && y < tray.bottom; };
    const fw::PixelRect area{balloon.left, balloon.top, balloon.right, balloon.bottom};
    EXPECT_EQ(fwtest::Mismatches(after, area, 0, 0,
                                 [&](int x, int y) {
                                     return fwtest::PixelOf(inTray(x, y) ? after : before, x, y);
                                 }),
              0u)
        << "the balloon is in the picture";
}

TEST_F(CaptureE2E, WindowCommandSavesExactlyTheForegroundWindow) {
    fwtest::TempDir scratch;
    // A window of another process: the program never captures its own, and
    // the test's windows would be that process's here.
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 500 300 333 211 CaptureTarget");
    HWND target = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"CaptureTarget", other.id());
    ASSERT_NE(target, nullptr);
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"{mode}_{w}x{h}.png";
    ASSERT_TRUE(app.StartWith(config));
    SetForegroundWindow(target);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == target; }));

    PostMessageW(app.host(), WM_COMMAND, 1004, 0);
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], L"window_333x211.png");
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]);
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.width, 333u);
    ASSERT_EQ(png.height, 211u);
    // The image's origin is the window's top-left corner.
    EXPECT_EQ(fwtest::Mismatches(png, {0, 0, 333, 211}, 0, 0,
                                 [](int x, int y) { return fwtest::kBlack | fwtest::PatternColor(x, y); }),
              0u);
}

TEST_F(CaptureE2E, ASecondRequestWhileBusyChangesNothing) {
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"busy.png";
    ASSERT_TRUE(app.StartWith(config));
    // The second command is handled before the first one's posted start.
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    ASSERT_EQ(app.WaitForShots(1).size(), 1u);
    // Let a wrongly accepted second capture show up, then check it did not.
    PostMessageW(app.host(), WM_NULL, 0, 0);
    EXPECT_FALSE(fwtest::WaitFor([&] { return fwtest::ListFiles(app.ShotsFolder(), L"*.png").size() > 1; }, 1500));
    EXPECT_EQ(fwtest::ListFiles(app.ShotsFolder(), L"*.png"), std::vector<std::wstring>{L"busy.png"});
}

TEST_F(CaptureE2E, AnExistingNameIsNumbered) {
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"same";
    ASSERT_TRUE(app.StartWith(config));
    for (size_t n = 1; n <= 3; ++n) ASSERT_TRUE(app.CaptureUntilShots(1002, n));
    auto names = fwtest::ListFiles(app.ShotsFolder(), L"*.png");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"same.png", L"same_001.png", L"same_002.png"}));
}

TEST_F(CaptureE2E, TheNameUsesTheCaptureMoment) {
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"{HH}{mm}{ss}{fff}";
    ASSERT_TRUE(app.StartWith(config));
    auto msOfDay = [](const SYSTEMTIME& t) {
        return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
    };
    SYSTEMTIME before;
    GetLocalTime(&before);
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const auto names = app.WaitForShots(1);
    SYSTEMTIME after;
    GetLocalTime(&after);
    ASSERT_EQ(names.size(), 1u);
    const std::wstring digits = names[0].substr(0, 9);
    const int named = std::stoi(digits.substr(0, 2)) * 3600000 + std::stoi(digits.substr(2, 2)) * 60000 +
                      std::stoi(digits.substr(4, 2)) * 1000 + std::stoi(digits.substr(6, 3));
    if (msOfDay(after) < msOfDay(before)) GTEST_SKIP() << "midnight passed during the test";
    EXPECT_GE(named, msOfDay(before));
    EXPECT_LE(named, msOfDay(after));
}

}  // namespace

namespace {

TEST_F(CaptureE2E, DefaultFullScreenHotkeySavesAPng) {
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    const fwtest::DecodedPng png = app.HotkeyShot({VK_CONTROL, VK_SHIFT, VK_F4});
    EXPECT_EQ(png.hr, S_OK);
    EXPECT_EQ(png.width, UINT(GetSystemMetrics(SM_CXSCREEN)));
}

}  // namespace
