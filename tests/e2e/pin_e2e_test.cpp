// Pins of the real program, made from a selection with P and used with the
// mouse, the tray commands and their menu, read back from the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture/pixel_rect.h"
#include "clipboard_helpers.h"
#include "com_test.h"
#include "fernwick_process.h"
#include "input.h"
#include "output/png_encoder.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pin_driving.h"
#include "pixel_checks.h"
#include "save_dialog_driving.h"
#include "test_support.h"
#include "tray_balloon.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;
using fwtest::PinWindows;

constexpr const wchar_t* kProductTitle = L"Fernwick 蕨影匣";

class PinE2E : public fwtest::ComTest {};

// Selects rect in a new region capture and pins it with P; the new pin window.
HWND PinSelection(const FernwickInstance& app, const fw::PixelRect& rect) {
    const std::vector<HWND> before = PinWindows(app.id());
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    if (!fwtest::WaitForOverlayInput(app.id())) return nullptr;
    fwtest::DragOnOverlay(rect.left, rect.top, rect.right, rect.bottom);
    fwtest::PressKeys({'P'});
    if (!fwtest::WaitForVisiblePins(app.id(), before.size() + 1)) return nullptr;
    for (HWND pin : PinWindows(app.id())) {
        if (std::find(before.begin(), before.end(), pin) == before.end()) return pin;
    }
    return nullptr;
}

POINT CentreOf(HWND window) {
    const fw::PixelRect r = fwtest::ClientOnScreen(window);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The pin shows the selection at its own pixels.
bool ShowsOneToOne(HWND pin, const fwtest::PatternWindow& pattern, const fw::PixelRect& selection) {
    return fwtest::WaitFor([&] {
        const fw::PixelRect client = fwtest::ClientOnScreen(pin);
        if (client.right - client.left != selection.right - selection.left ||
            client.bottom - client.top != selection.bottom - selection.top) {
            return false;
        }
        return fwtest::Mismatches(*fwtest::ReadScreen(client), client, [&](int x, int y) {
                   return pattern.ExpectedAt(x - client.left + selection.left, y - client.top + selection.top);
               }) == 0;
    });
}

BYTE LayeredAlpha(HWND window) {
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return 0;
    return alpha;
}

LONG ClientWidth(HWND window) {
    const fw::PixelRect client = fwtest::ClientOnScreen(window);
    return client.right - client.left;
}

// Gives the pin the keyboard focus (and with it the wheel) by a click on its picture.
void ClickPin(HWND pin) {
    const POINT centre = CentreOf(pin);
    fwtest::MoveMouse(centre.x, centre.y);
    fwtest::LeftDown();
    fwtest::LeftUp();
    fwtest::WaitFor([&] { return GetForegroundWindow() == pin; }, 3000);
}

TEST_F(PinE2E, PressingPShowsTheSelectionAsATopmostPinAtItsOwnPixels) {
    const fwtest::PatternWindow pattern(700, 400, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    const fw::PixelRect selection{760, 450, 960, 600};
    const HWND pin = PinSelection(app, selection);
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(pin, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(ShowsOneToOne(pin, pattern, selection));
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0), nullptr);
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickReview", nullptr, app.id(), 0), nullptr) << "the task has ended";
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L"*").empty()) << "pinning writes no file";
}

TEST_F(PinE2E, CapturesNeverContainAPinAndThePinComesBack) {
    const fwtest::PatternWindow under(0, 0, 900, 700);
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"{mode}";
    ASSERT_TRUE(app.StartWith(config));
    const fw::PixelRect selection{500, 400, 760, 600};
    const HWND pin = PinSelection(app, selection);
    ASSERT_NE(pin, nullptr);
    ASSERT_TRUE(ShowsOneToOne(pin, under, selection));
    RECT frame = {};
    GetWindowRect(pin, &frame);

    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    ASSERT_EQ(app.WaitForShots(1).size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\fullscreen.png");
    ASSERT_EQ(png.hr, S_OK);
    // Where the pin stood, the capture shows what is beneath it.
    EXPECT_EQ(fwtest::Mismatches(png, {frame.left, frame.top, frame.right, frame.bottom}, 0, 0,
                                 [&](int x, int y) { return under.ExpectedAt(x, y); }),
              0u);
    EXPECT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(pin) != FALSE; }));
    EXPECT_TRUE(ShowsOneToOne(pin, under, selection));
}

TEST_F(PinE2E, WheelZoomsCtrlWheelFadesAndDraggingThePictureMovesThePin) {
    const fwtest::PatternWindow pattern(700, 400, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    const HWND pin = PinSelection(app, {760, 450, 960, 600});
    ASSERT_NE(pin, nullptr);
    ClickPin(pin);
    fwtest::Wheel(WHEEL_DELTA);
    EXPECT_TRUE(fwtest::WaitFor([&] { return ClientWidth(pin) == 220; })) << ClientWidth(pin);
    EXPECT_EQ(fwtest::ClientOnScreen(pin).bottom - fwtest::ClientOnScreen(pin).top, 165);
    EXPECT_EQ(LayeredAlpha(pin), 255);
    fwtest::Wheel(-WHEEL_DELTA, true);
    EXPECT_TRUE(fwtest::WaitFor([&] { return LayeredAlpha(pin) == 235; })) << int(LayeredAlpha(pin));
    EXPECT_EQ(ClientWidth(pin), 220) << "Ctrl+wheel does not zoom";

    RECT before = {}, after = {};
    GetWindowRect(pin, &before);
    const POINT centre = CentreOf(pin);
    fwtest::Drag(centre.x, centre.y, centre.x + 150, centre.y + 80);
    EXPECT_TRUE(fwtest::WaitFor([&] {
        GetWindowRect(pin, &after);
        return after.left == before.left + 150 && after.top == before.top + 80;
    })) << after.left - before.left << "," << after.top - before.top;
    EXPECT_EQ(after.right - after.left, before.right - before.left);
}

TEST_F(PinE2E, AFourthPinIsRefusedAndTheTrayHidesShowsAndClosesAll) {
    const fwtest::PatternWindow pattern(700, 400, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    for (int i = 0; i < 3; ++i) ASSERT_NE(PinSelection(app, {760 + 20 * i, 450, 860 + 20 * i, 520}), nullptr) << i;

    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));
    fwtest::DragOnOverlay(800, 500, 900, 560);
    fwtest::PressKeys({'P'});
    const HWND box = fwtest::FindTopWindow(L"#32770", kProductTitle, app.id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(fwtest::MessageBoxText(box), L"最多保留 3 张贴图且合计不超过 64 MiB，请关闭旧贴图后重试。");
    EXPECT_TRUE(fwtest::AnswerMessageBox(app.id(), kProductTitle, IDOK));
    // The refused picture stays in the review window; the three pins stay.
    const HWND review = fwtest::FindTopWindow(L"FernwickReview", nullptr, app.id());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(PinWindows(app.id(), true).size(), 3u);
    PostMessageW(review, WM_CLOSE, 0, 0);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindow(review); }));
    EXPECT_EQ(PinWindows(app.id(), true).size(), 3u);

    PostMessageW(app.host(), WM_COMMAND, 1035, 0);
    EXPECT_TRUE(fwtest::WaitForVisiblePins(app.id(), 0));
    EXPECT_EQ(PinWindows(app.id()).size(), 3u) << "hidden, not closed";
    PostMessageW(app.host(), WM_COMMAND, 1035, 0);
    EXPECT_TRUE(fwtest::WaitForVisiblePins(app.id(), 3));
    PostMessageW(app.host(), WM_COMMAND, 1036, 0);
    EXPECT_TRUE(fwtest::WaitFor([&] { return PinWindows(app.id()).empty(); }));
}

TEST_F(PinE2E, CopyFromAZoomedPinPutsItsOwnPixelsOnTheClipboard) {
    const fwtest::PatternWindow pattern(700, 400, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    const fw::PixelRect selection{760, 450, 960, 600};
    const HWND pin = PinSelection(app, selection);
    ASSERT_NE(pin, nullptr);
    ClickPin(pin);
    fwtest::Wheel(WHEEL_DELTA);
    ASSERT_TRUE(fwtest::WaitFor([&] { return ClientWidth(pin) == 220; }));
    fwtest::ClearClipboard();

    ASSERT_TRUE(fwtest::ChoosePinMenuItem(pin, 1));
    fw::ImagePtr copied;
    ASSERT_TRUE(fwtest::WaitFor([&] { return (copied = fwtest::ClipboardDibImage()) != nullptr; }));
    EXPECT_EQ(copied->width, 200);
    EXPECT_EQ(copied->height, 150);
    EXPECT_EQ(fwtest::Mismatches(*copied, selection, [&](int x, int y) { return pattern.ExpectedAt(x, y); }), 0u);
    EXPECT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickReview", nullptr, app.id(), 0); }))
        << "the copy's task ended";
    EXPECT_EQ(ClientWidth(pin), 220) << "the pin keeps its zoom";
    EXPECT_TRUE(IsWindowVisible(pin));
}

TEST_F(PinE2E, SaveAsFromAPinNamesItPinAndLeavesTheLastRegionUnknown) {
    const fwtest::PatternWindow pattern(700, 400, 600, 400);
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"{mode}_{w}x{h}";
    ASSERT_TRUE(app.StartWith(config));
    const fw::PixelRect selection{760, 450, 960, 600};
    const HWND pin = PinSelection(app, selection);
    ASSERT_NE(pin, nullptr);

    ASSERT_TRUE(fwtest::ChoosePinMenuItem(pin, 2));
    const HWND dialog = fwtest::WaitForSaveDialog(app.id());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(fwtest::FileNameIn(dialog), L"pin_200x150.png");
    const std::wstring target = app.ShotsFolder() + L"\\from-pin.png";
    fwtest::ChooseFileName(dialog, target);
    ASSERT_TRUE(fwtest::WaitFor([&] { return fwtest::FileExists(target); }));
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(target);
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::Mismatches(png, selection, selection.left, selection.top,
                                 [&](int x, int y) { return pattern.ExpectedAt(x, y); }),
              0u);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickReview", nullptr, app.id(), 0); }));

    // Neither pinning nor saving the pin made a last region: capturing it asks.
    PostMessageW(app.host(), WM_COMMAND, 1003, 0);
    EXPECT_TRUE(fwtest::AnswerMessageBox(app.id(), kProductTitle, IDNO));
    EXPECT_TRUE(IsWindowVisible(pin));
}

TEST_F(PinE2E, CopyFromAPinIsRefusedWhileACountdownRuns) {
    const fwtest::PatternWindow pattern(700, 400, 600, 400);
    FernwickInstance app;
    fw::Config config;
    config.Delay = 4;
    config.DelayMode = fw::DelayModeFullScreen;
    config.Pattern = L"{mode}";
    ASSERT_TRUE(app.StartWith(config));
    const HWND pin = PinSelection(app, {760, 450, 960, 600});
    ASSERT_NE(pin, nullptr);
    fwtest::ClearClipboard();

    PostMessageW(app.host(), WM_COMMAND, 1005, 0);
    ASSERT_NE(fwtest::FindTopWindow(L"FernwickReview", nullptr, app.id()), nullptr);
    ASSERT_TRUE(fwtest::ChoosePinMenuItem(pin, 1));
    EXPECT_TRUE(fwtest::WaitForBalloon(L"请先完成当前截图任务。"));
    // The countdown goes on to its own capture; the pin's copy never started.
    ASSERT_EQ(app.WaitForShots(1).size(), 1u);
    EXPECT_TRUE(fwtest::FileExists(app.ShotsFolder() + L"\\fullscreen.png"));
    EXPECT_EQ(fwtest::ClipboardDibSize().cx, 0);
    EXPECT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(pin) != FALSE; }));
}

// Two pins over a pattern, the second translucent; with FW_SCREENSHOT_DIR set
// the screen is saved there as pins.png to be looked at.
TEST_F(PinE2E, TwoPinsOneTranslucentOverAPattern) {
    const fwtest::PatternWindow pattern(0, 0, 1400, 900);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    const HWND first = PinSelection(app, {900, 500, 1200, 700});
    ASSERT_NE(first, nullptr);
    const HWND second = PinSelection(app, {300, 600, 560, 800});
    ASSERT_NE(second, nullptr);
    const POINT centre = CentreOf(second);
    fwtest::Drag(centre.x, centre.y, centre.x + 360, centre.y + 220);
    ClickPin(second);
    for (int i = 0; i < 5; ++i) fwtest::Wheel(-WHEEL_DELTA, true);
    EXPECT_TRUE(fwtest::WaitFor([&] { return LayeredAlpha(second) == 155; })) << int(LayeredAlpha(second));
    EXPECT_EQ(LayeredAlpha(first), 255);
    EXPECT_EQ(PinWindows(app.id(), true).size(), 2u);

    const std::wstring folder = fwtest::EnvVar(L"FW_SCREENSHOT_DIR");
    if (!folder.empty()) {
        fwtest::MoveMouse(1500, 1000);
        const fw::ImagePtr screen = fwtest::ReadScreen(
            {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
        const std::wstring path = folder + L"\\pins.png";
        DeleteFileW(path.c_str());
        bool created = false;
        EXPECT_EQ(fw::EncodePngToNewFile(*screen, path, created), S_OK);
    }
}

}  // namespace
