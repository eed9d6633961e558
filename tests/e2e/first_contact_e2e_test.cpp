// What a new user meets: the greeting of a first start, the saved balloon
// that leads to the file, the overlay's key panel and colour note, and pins
// that open where their pixels were and close or copy by key and click.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/tray_texts.h"
#include "capture/pixel_rect.h"
#include "clipboard_helpers.h"
#include "com_test.h"
#include "config/config.h"
#include "config/config_reader.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay/overlay_keys.h"
#include "overlay/overlay_layout.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pin_driving.h"
#include "pixel_checks.h"
#include "settings_driving.h"
#include "test_support.h"
#include "tray_balloon.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;

uint32_t Rgb(int r, int g, int b) { return fwtest::kBlack | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
uint32_t ScreenPixel(int x, int y) { return fwtest::ReadScreen({x, y, x + 1, y + 1})->PixelAt(0, 0); }

const std::wstring& Greeting() {
    static const std::wstring text = fw::FirstRunGreetingText(fw::DefaultHotkey(0));
    return text;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The balloon of a program that ended goes with its icon; waits for that.
bool NoGreetingShown() {
    return fwtest::WaitFor([] { return !fwtest::WaitForBalloon(Greeting(), 0); }, 15000, 200);
}

TEST(FirstContactE2E, AFirstStartGreetsOnceAndAStartAtLogonNever) {
    ASSERT_TRUE(NoGreetingShown());
    {
        FernwickInstance logon;
        ASSERT_TRUE(logon.Start(L"--tray"));
        EXPECT_FALSE(fwtest::WaitForBalloon(Greeting(), 2000));
        EXPECT_FALSE(Exists(logon.PathIn(L"Fernwick.ini"))) << "the next ordinary start still greets";
        logon.Stop();
    }
    ASSERT_TRUE(NoGreetingShown());

    FernwickInstance app;
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(Greeting(), L"Fernwick 已在通知区域运行。Ctrl+Shift+F2 框选截图，右键图标打开菜单。");
    EXPECT_TRUE(fwtest::WaitForBalloon(Greeting()));
    // The settings file now exists with the defaults, so the greeting is not repeated.
    ASSERT_TRUE(Exists(app.PathIn(L"Fernwick.ini")));
    const fw::StartConfigRead written = fw::ReadConfigFileAtStart(app.PathIn(L"Fernwick.ini"));
    EXPECT_FALSE(written.missing);
    EXPECT_FALSE(written.unreadable);
    fw::Config defaults;
    defaults.Folder = app.folder();
    EXPECT_TRUE(written.config == defaults);
    app.Stop();

    ASSERT_TRUE(NoGreetingShown());
    ASSERT_TRUE(app.Start());
    EXPECT_FALSE(fwtest::WaitForBalloon(Greeting(), 3000)) << "greeted a second time";
}

// The visible top-level windows of other processes than ours.
std::vector<HWND> ForeignWindows(DWORD ours) {
    std::vector<HWND> windows;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid != ours && pid != GetCurrentProcessId() && IsWindowVisible(w)) windows.push_back(w);
    }
    return windows;
}

// The shell reports a click on our balloon; the one that named a saved file
// opens its folder with the file selected. Wine's tray does not report
// balloon clicks, so the report is posted here as a version-4 shell sends it.
TEST(FirstContactE2E, ClickingTheSavedBalloonShowsTheFileInItsFolder) {
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    const std::vector<HWND> before = ForeignWindows(app.id());
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const std::vector<std::wstring> shots = app.WaitForShots(1);
    ASSERT_EQ(shots.size(), 1u);
    ASSERT_TRUE(fwtest::WaitForBalloon(L"已保存：" + app.ShotsFolder() + L"\\" + shots[0]));
    PostMessageW(app.host(), WM_APP + 1, 0, MAKELPARAM(NIN_BALLOONUSERCLICK, 1));
    // The shell's folder window opens on the shots folder.
    HWND shown = nullptr;
    EXPECT_TRUE(fwtest::WaitFor([&] {
        for (HWND w : ForeignWindows(app.id())) {
            if (std::find(before.begin(), before.end(), w) != before.end()) continue;
            wchar_t title[512] = {};
            GetWindowTextW(w, title, 512);
            if (std::wstring(title).find(L"shots") != std::wstring::npos) shown = w;
        }
        return shown != nullptr;
    }));
    if (shown) {
        PostMessageW(shown, WM_CLOSE, 0, 0);
        EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindow(shown); }));
    }
}

// F1 shows the key panel over the frozen picture; it is the window's
// drawing only, and the saved file holds the picture without it. C shows
// the copied colour beside the pointer for a moment.
TEST(FirstContactE2E, KeyPanelOnScreenButNotInTheFileAndTheColourNoteComesAndGoes) {
    const fwtest::PatternWindow pattern(700, 400, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));

    const POINT cursor = {900, 500};
    ASSERT_TRUE(fwtest::PointOverlayAt(cursor.x, cursor.y));
    fwtest::ClearClipboard();
    fwtest::PressKeys({'C'});
    const fw::PixelRect note = fw::ColourNoteRect({0, 0, 1920, 1080}, 96, {cursor.x, cursor.y});
    EXPECT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(note.left + 2, note.top + 2) == Rgb(0, 105, 161); }));
    const uint32_t under = pattern.ExpectedAt(cursor.x, cursor.y);
    wchar_t hex[16];
    swprintf(hex, 16, L"#%02X%02X%02X", (under >> 16) & 0xFF, (under >> 8) & 0xFF, under & 0xFF);
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::ClipboardText() == hex; }));
    // Gone again after about a second, without any input.
    EXPECT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(note.left + 2, note.top + 2) != Rgb(0, 105, 161); }, 4000));

    const fw::PixelRect selection{760, 440, 1160, 790};
    fwtest::DragOnOverlay(selection.left, selection.top, selection.right, selection.bottom);
    fwtest::MoveMouse(1500, 900);
    const int32_t rows = static_cast<int32_t>(fw::OverlayKeyHelp().size()) + 1;
    const fw::PixelRect panel = fw::KeyPanelRect({0, 0, 1920, 1080}, 96, rows);
    // A point of the panel's empty bottom margin that lies in the selection.
    const POINT probe = {900, panel.bottom - 5};
    ASSERT_TRUE(probe.y >= selection.top && probe.y < selection.bottom);
    ASSERT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(probe.x, probe.y) == pattern.ExpectedAt(probe.x, probe.y); }));

    fwtest::PressKeys({VK_F1});
    EXPECT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(probe.x, probe.y) == Rgb(27, 34, 43); }));
    fwtest::PressKeys({VK_SHIFT, VK_OEM_2});  // "?" toggles it too
    EXPECT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(probe.x, probe.y) == pattern.ExpectedAt(probe.x, probe.y); }));
    fwtest::PressKeys({VK_F1});
    ASSERT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(probe.x, probe.y) == Rgb(27, 34, 43); }));
    fwtest::SaveScreenshotIfAsked(L"overlay_key_panel");

    fwtest::PressKeys({VK_RETURN});
    const std::vector<std::wstring> shots = app.WaitForShots(1);
    ASSERT_EQ(shots.size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + shots[0]);
    ASSERT_EQ(png.hr, S_OK);
    fwtest::ExpectPatternPng(png, selection, {700, 400});
}

// Selects rect and pins it with P; the new pin window.
HWND PinSelection(const FernwickInstance& app, const fw::PixelRect& rect) {
    const std::vector<HWND> before = fwtest::PinWindows(app.id());
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    if (!fwtest::WaitForOverlayInput(app.id())) {
        std::printf("no overlay\n");
        fwtest::SaveScreenshotIfAsked(L"no_overlay");
        return nullptr;
    }
    fwtest::DragOnOverlay(rect.left, rect.top, rect.right, rect.bottom);
    fwtest::PressKeys({'P'});
    if (!fwtest::WaitForVisiblePins(app.id(), before.size() + 1)) {
        std::printf("no pin\n");
        fwtest::SaveScreenshotIfAsked(L"no_pin");
        return nullptr;
    }
    for (HWND pin : fwtest::PinWindows(app.id())) {
        if (std::find(before.begin(), before.end(), pin) == before.end()) return pin;
    }
    return nullptr;
}

POINT CentreOf(HWND window) {
    const fw::PixelRect r = fwtest::ClientOnScreen(window);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool Gone(HWND window) {
    const bool gone = fwtest::WaitFor([&] { return !IsWindow(window); });
    if (!gone) std::printf("still there, visible %d\n", IsWindowVisible(window));
    return gone;
}

// Clicks the pin's picture and waits until it is the window in front, which
// takes the keys.
bool Focus(HWND pin) {
    const POINT centre = CentreOf(pin);
    fwtest::MoveMouse(centre.x, centre.y);
    fwtest::LeftDown();
    fwtest::LeftUp();
    if (!fwtest::WaitFor([&] { return GetForegroundWindow() == pin; }, 2000)) SetForegroundWindow(pin);
    const bool front = fwtest::WaitFor([&] { return GetForegroundWindow() == pin; }, 2000);
    // Two clicks in a row would close it: the next one comes later than that.
    Sleep(GetDoubleClickTime() + 50);
    return front;
}

class PinPlaceE2E : public fwtest::ComTest {
protected:
    fwtest::PatternWindow pattern_{700, 400, 600, 400};
    FernwickInstance app_;
};

TEST_F(PinPlaceE2E, APinOpensOverItsPixelsOrMovedIntoTheWorkArea) {
    ASSERT_TRUE(app_.StartWith(fw::Config()));
    const fw::PixelRect selection{760, 450, 960, 600};
    const HWND pin = PinSelection(app_, selection);
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(fwtest::ClientOnScreen(pin) == selection);
    // Its client pixels are the screen's pixels there before.
    EXPECT_TRUE(fwtest::WaitFor([&] {
        return fwtest::Mismatches(*fwtest::ReadScreen(selection), selection,
                                  [&](int x, int y) { return pattern_.ExpectedAt(x, y); }) == 0;
    }));
    fwtest::SaveScreenshotIfAsked(L"pin_over_its_pixels");

    // At the top edge the caption would leave the work area: moved down just enough.
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    const HWND top = PinSelection(app_, {1500, info.rcWork.top, 1700, info.rcWork.top + 100});
    ASSERT_NE(top, nullptr);
    RECT frame = {};
    GetWindowRect(top, &frame);
    EXPECT_EQ(frame.top, info.rcWork.top);
    const fw::PixelRect client = fwtest::ClientOnScreen(top);
    EXPECT_EQ(client.left, 1500);
    EXPECT_EQ(client.right - client.left, 200);
    EXPECT_EQ(client.bottom - client.top, 100);
}

TEST_F(PinPlaceE2E, EscAndADoubleClickCloseAPinAndCtrlCCopiesIt) {
    ASSERT_TRUE(app_.StartWith(fw::Config()));
    const fw::PixelRect selection{760, 450, 960, 600};
    const HWND first = PinSelection(app_, selection);
    ASSERT_NE(first, nullptr);

    // A click gives it the keyboard; Ctrl+C copies its original pixels.
    ASSERT_TRUE(Focus(first));
    fwtest::ClearClipboard();
    fwtest::PressKeys({VK_CONTROL, 'C'});
    fw::ImagePtr copied;
    ASSERT_TRUE(fwtest::WaitFor([&] { return (copied = fwtest::ClipboardDibImage()) != nullptr; }));
    EXPECT_EQ(copied->width, 200);
    EXPECT_EQ(copied->height, 150);
    EXPECT_EQ(fwtest::Mismatches(*copied, selection, [&](int x, int y) { return pattern_.ExpectedAt(x, y); }), 0u);
    EXPECT_TRUE(IsWindowVisible(first)) << "copying keeps the pin";
    // The copy's task ends before the next key.
    ASSERT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickReview", nullptr, app_.id(), 0); }));

    ASSERT_TRUE(Focus(first));
    fwtest::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(Gone(first));
    EXPECT_TRUE(fwtest::WaitForVisiblePins(app_.id(), 0));

    const HWND second = PinSelection(app_, {800, 500, 1000, 650});
    ASSERT_NE(second, nullptr);
    const POINT middle = CentreOf(second);
    fwtest::MoveMouse(middle.x, middle.y);
    fwtest::LeftDown();
    fwtest::LeftUp();
    fwtest::LeftDown();
    fwtest::LeftUp();
    EXPECT_TRUE(Gone(second));
    EXPECT_TRUE(fwtest::WaitForVisiblePins(app_.id(), 0));
}

// A press that drags right after a click moves the pin; it does not close it.
TEST_F(PinPlaceE2E, AClickThenADragMovesThePin) {
    ASSERT_TRUE(app_.StartWith(fw::Config()));
    const HWND pin = PinSelection(app_, {760, 450, 960, 600});
    ASSERT_NE(pin, nullptr);
    const POINT centre = CentreOf(pin);
    fwtest::MoveMouse(centre.x, centre.y);
    fwtest::LeftDown();
    fwtest::LeftUp();
    RECT before = {}, after = {};
    GetWindowRect(pin, &before);
    fwtest::Drag(centre.x, centre.y, centre.x + 120, centre.y + 60);
    EXPECT_TRUE(fwtest::WaitFor([&] {
        GetWindowRect(pin, &after);
        return after.left == before.left + 120 && after.top == before.top + 60;
    }));
    EXPECT_TRUE(IsWindowVisible(pin));
}

}  // namespace
