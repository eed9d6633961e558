// Pins of the real program, made from a selection with P and used with the
// mouse, the tray commands and their menu, read back from the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "capture/pixel_rect.h"
#include "clipboard_helpers.h"
#include "com_test.h"
#include "fernwick_process.h"
#include "input.h"
#include "message_box_watcher.h"
#include "output/png_encoder.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pin_driving.h"
#include "pixel_checks.h"
#include "review_driving.h"
#include "save_dialog_driving.h"
#include "test_support.h"
#include "tray_balloon.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;
using fwtest::PinWindows;

constexpr const wchar_t* kProductTitle = L"Fernwick 蕨影匣";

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

// The program started over a pattern window of this process; its pins
// show parts of that pattern.
class PinE2E : public fwtest::ComTest {
protected:
    HWND StartAndPin(const fw::Config& config, const fw::PixelRect& selection) {
        pattern_.emplace(700, 400, 600, 400);
        return app_.StartWith(config) ? PinSelection(app_, selection) : nullptr;
    }

    std::optional<fwtest::PatternWindow> pattern_;
    FernwickInstance app_;
};

POINT CentreOf(HWND window) {
    const fw::PixelRect r = fwtest::ClientOnScreen(window);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The pin shows the selection at its own pixels.
// The screen shows the selection at its own pixels in the pin's client area now.
bool PinPictureOnScreen(HWND pin, const fwtest::PatternWindow& pattern, const fw::PixelRect& selection) {
    const fw::PixelRect client = fwtest::ClientOnScreen(pin);
    if (client.right - client.left != selection.right - selection.left ||
        client.bottom - client.top != selection.bottom - selection.top) {
        return false;
    }
    return fwtest::Mismatches(*fwtest::ReadScreen(client), client, [&](int x, int y) {
               return pattern.ExpectedAt(x - client.left + selection.left, y - client.top + selection.top);
           }) == 0;
}

bool ShowsOneToOne(HWND pin, const fwtest::PatternWindow& pattern, const fw::PixelRect& selection) {
    return fwtest::WaitFor([&] { return PinPictureOnScreen(pin, pattern, selection); });
}

// A helper process's pattern window at the origin has been painted: checked
// in part away from the corner, where the shell's tray window may sit.
bool HelperPatternShown(const fw::PixelRect& part) {
    return fwtest::WaitFor([&] {
        return fwtest::Mismatches(*fwtest::ReadScreen(part), part, [](int x, int y) {
                   return fwtest::kBlack | fwtest::PatternColor(x, y);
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
    const fw::PixelRect selection{760, 450, 960, 600};
    const HWND pin = StartAndPin(fw::Config(), selection);
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(pin, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(fwtest::ClientOnScreen(pin) == selection) << "over the captured pixels";
    EXPECT_TRUE(ShowsOneToOne(pin, *pattern_, selection));
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app_.id(), 0), nullptr);
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickReview", nullptr, app_.id(), 0), nullptr) << "the task has ended";
    EXPECT_TRUE(fwtest::ListFiles(app_.ShotsFolder(), L"*").empty()) << "pinning writes no file";
}

TEST_F(PinE2E, CapturesNeverContainAPinAndThePinComesBack) {
    fw::Config config;
    config.Pattern = L"{mode}";
    const fw::PixelRect selection{760, 450, 1020, 650};
    const HWND pin = StartAndPin(config, selection);
    ASSERT_NE(pin, nullptr);
    ASSERT_TRUE(ShowsOneToOne(pin, *pattern_, selection));
    // Onto the bare desktop, away from the corner where the shell's balloons
    // of earlier tests may come and go between the two reads.
    RECT r = {};
    GetWindowRect(pin, &r);
    const POINT centre = CentreOf(pin);
    // The pin opens over its pixels on the pattern; right of the pattern is bare.
    fwtest::Drag(centre.x, centre.y, centre.x + 700, centre.y - 350);
    ASSERT_TRUE(fwtest::WaitFor([&] {
        RECT moved = {};
        GetWindowRect(pin, &moved);
        return moved.left == r.left + 700 && moved.top == r.top - 350;
    }));
    GetWindowRect(pin, &r);
    const fw::PixelRect frame{r.left, r.top, r.right, r.bottom};
    // What the screen shows there without the pin, hidden from the tray. The
    // window counts as hidden before the display has taken it away, so the
    // screen is read until two reads agree and the pin's picture is gone.
    PostMessageW(app_.host(), WM_COMMAND, 1035, 0);
    ASSERT_TRUE(fwtest::WaitForVisiblePins(app_.id(), 0));
    fw::ImagePtr beneath;
    ASSERT_TRUE(fwtest::WaitFor(
        [&] {
            fw::ImagePtr now = fwtest::ReadScreen(frame);
            const bool pinGone = !PinPictureOnScreen(pin, *pattern_, selection);
            const bool settled = beneath && pinGone &&
                                 fwtest::Mismatches(*now, frame, [&](int x, int y) {
                                     return beneath->PixelAt(x - frame.left, y - frame.top);
                                 }) == 0;
            beneath = std::move(now);
            return settled;
        },
        10000, 100));
    PostMessageW(app_.host(), WM_COMMAND, 1035, 0);
    ASSERT_TRUE(fwtest::WaitForVisiblePins(app_.id(), 1));
    ASSERT_TRUE(ShowsOneToOne(pin, *pattern_, selection));

    PostMessageW(app_.host(), WM_COMMAND, 1002, 0);
    ASSERT_EQ(app_.WaitForShots(1).size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app_.ShotsFolder() + L"\\fullscreen.png");
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::Mismatches(png, frame, 0, 0,
                                 [&](int x, int y) { return beneath->PixelAt(x - frame.left, y - frame.top); }),
              0u);
    EXPECT_TRUE(ShowsOneToOne(pin, *pattern_, selection)) << "the pin is back";
}

TEST_F(PinE2E, WheelZoomsCtrlWheelFadesAndDraggingThePictureMovesThePin) {
    const HWND pin = StartAndPin(fw::Config(), {760, 450, 960, 600});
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
    ASSERT_NE(StartAndPin(fw::Config(), {760, 450, 860, 520}), nullptr);
    for (int i = 1; i < 3; ++i) ASSERT_NE(PinSelection(app_, {760 + 20 * i, 450, 860 + 20 * i, 520}), nullptr) << i;

    PostMessageW(app_.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app_.id()));
    fwtest::DragOnOverlay(800, 500, 900, 560);
    fwtest::PressKeys({'P'});
    const HWND box = fwtest::FindTopWindow(L"#32770", kProductTitle, app_.id());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(fwtest::MessageBoxText(box), L"最多保留 3 张贴图且合计不超过 64 MiB，请关闭旧贴图后重试。");
    EXPECT_TRUE(fwtest::AnswerMessageBox(app_.id(), kProductTitle, IDOK));
    // The refused picture stays in the review window; the three pins stay.
    const HWND review = fwtest::FindTopWindow(L"FernwickReview", nullptr, app_.id());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(PinWindows(app_.id(), true).size(), 3u);
    PostMessageW(review, WM_CLOSE, 0, 0);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindow(review); }));
    EXPECT_EQ(PinWindows(app_.id(), true).size(), 3u);

    PostMessageW(app_.host(), WM_COMMAND, 1035, 0);
    EXPECT_TRUE(fwtest::WaitForVisiblePins(app_.id(), 0));
    EXPECT_EQ(PinWindows(app_.id()).size(), 3u) << "hidden, not closed";
    PostMessageW(app_.host(), WM_COMMAND, 1035, 0);
    EXPECT_TRUE(fwtest::WaitForVisiblePins(app_.id(), 3));
    PostMessageW(app_.host(), WM_COMMAND, 1036, 0);
    EXPECT_TRUE(fwtest::WaitFor([&] { return PinWindows(app_.id()).empty(); }));
}

TEST_F(PinE2E, CopyFromAZoomedPinPutsItsOwnPixelsOnTheClipboard) {
    const fw::PixelRect selection{760, 450, 960, 600};
    const HWND pin = StartAndPin(fw::Config(), selection);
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
    EXPECT_EQ(fwtest::Mismatches(*copied, selection, [&](int x, int y) { return pattern_->ExpectedAt(x, y); }), 0u);
    EXPECT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickReview", nullptr, app_.id(), 0); }))
        << "the copy's task ended";
    EXPECT_EQ(ClientWidth(pin), 220) << "the pin keeps its zoom";
    EXPECT_TRUE(IsWindowVisible(pin));
}

TEST_F(PinE2E, SaveAsFromAPinNamesItPinAndLeavesTheLastRegionUnknown) {
    fw::Config config;
    config.Pattern = L"{mode}_{w}x{h}";
    const fw::PixelRect selection{760, 450, 960, 600};
    const HWND pin = StartAndPin(config, selection);
    ASSERT_NE(pin, nullptr);

    ASSERT_TRUE(fwtest::ChoosePinMenuItem(pin, 2));
    const HWND dialog = fwtest::WaitForSaveDialog(app_.id());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(fwtest::FileNameIn(dialog), L"pin_200x150.png");
    const std::wstring target = app_.ShotsFolder() + L"\\from-pin.png";
    fwtest::ChooseFileName(dialog, target);
    ASSERT_TRUE(fwtest::WaitFor([&] { return fwtest::FileExists(target); }));
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(target);
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::Mismatches(png, selection, selection.left, selection.top,
                                 [&](int x, int y) { return pattern_->ExpectedAt(x, y); }),
              0u);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickReview", nullptr, app_.id(), 0); }));

    // Neither pinning nor saving the pin made a last region: capturing it asks.
    PostMessageW(app_.host(), WM_COMMAND, 1003, 0);
    EXPECT_TRUE(fwtest::AnswerMessageBox(app_.id(), kProductTitle, IDNO));
    EXPECT_TRUE(IsWindowVisible(pin));
}

TEST_F(PinE2E, CopyFromAPinIsRefusedWhileAnotherResultWaits) {
    fw::Config config;
    config.SaveMode = fw::SaveModeAskPath;
    config.Pattern = L"{mode}";
    const HWND pin = StartAndPin(config, {760, 450, 960, 600});
    ASSERT_NE(pin, nullptr);
    fwtest::ClearClipboard();

    // A full-screen capture waits in the save dialog: its task is running.
    PostMessageW(app_.host(), WM_COMMAND, 1002, 0);
    const HWND dialog = fwtest::WaitForSaveDialog(app_.id());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(pin) != FALSE; }));
    // The shell may still be showing an earlier balloon before this one, and
    // a choice typed into a menu is now and then lost under Wine: the user
    // asks again, and each request must be refused the same way.
    testing::AssertionResult refused = testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !refused; ++attempt) {
        ASSERT_TRUE(fwtest::ChoosePinMenuItem(pin, 1));
        refused = fwtest::WaitForBalloon(L"请先完成当前截图任务。", 15000);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(fwtest::ClipboardDibSize().cx, 0) << "nothing was copied";
    EXPECT_TRUE(IsWindow(dialog)) << "the waiting result is untouched";
    EXPECT_EQ(fwtest::FileNameIn(dialog), L"fullscreen.png");

    fwtest::CancelDialog(dialog);
    const fwtest::ReviewWindowView review(app_.id());
    ASSERT_TRUE(review.Exists());
    PostMessageW(review.window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(fwtest::WaitFor([&] { return !review.Exists(); }));
    EXPECT_TRUE(fwtest::ListFiles(app_.ShotsFolder(), L"*").empty());
    EXPECT_EQ(fwtest::ClipboardDibSize().cx, 0);
    EXPECT_TRUE(IsWindowVisible(pin));
}

// the screen is saved there as pins.png to be looked at.
TEST_F(PinE2E, TwoPinsOneTranslucentOverAPattern) {
    // In another process, so that it repaints around the pins as they move.
    fwtest::Process helper(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 0 0 1400 900 UnderThePins normal");
    ASSERT_NE(fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"UnderThePins", helper.id()), nullptr);
    ASSERT_TRUE(HelperPatternShown({300, 300, 1400, 900}));
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    const fw::PixelRect firstSelection{900, 500, 1200, 700};
    const HWND first = PinSelection(app, firstSelection);
    ASSERT_NE(first, nullptr);
    const HWND second = PinSelection(app, {300, 600, 560, 800});
    ASSERT_NE(second, nullptr);
    const POINT centre = CentreOf(second);
    fwtest::Drag(centre.x, centre.y, centre.x + 360, centre.y + 220);
    // Each pin opened over its own pixels; the first is moved clear of the second.
    const POINT firstCentre = CentreOf(first);
    fwtest::Drag(firstCentre.x, firstCentre.y, firstCentre.x - 500, firstCentre.y - 350);
    ClickPin(second);
    for (int i = 0; i < 5; ++i) fwtest::Wheel(-WHEEL_DELTA, true);
    EXPECT_TRUE(fwtest::WaitFor([&] { return LayeredAlpha(second) == 155; })) << int(LayeredAlpha(second));
    EXPECT_EQ(LayeredAlpha(first), 255);
    EXPECT_EQ(PinWindows(app.id(), true).size(), 2u);
    EXPECT_TRUE(fwtest::WaitFor([&] {
        const fw::PixelRect client = fwtest::ClientOnScreen(first);
        return fwtest::Mismatches(*fwtest::ReadScreen(client), client, [&](int x, int y) {
                   return fwtest::kBlack |
                          fwtest::PatternColor(x - client.left + firstSelection.left, y - client.top + firstSelection.top);
               }) == 0;
    }));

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
