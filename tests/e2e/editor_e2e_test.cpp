// The annotation editor in the real program, driven with the real mouse and
// keyboard: a region is selected on a known pattern, E opens the editor, and
// what the user draws is checked pixel by pixel in the output.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "capture/display_snapshot.h"
#include "capture/screen_capture.h"
#include "clipboard_helpers.h"
#include "app/host_ids.h"
#include "editor/annotation_rendering.h"
#include "editor/blur_pixels.h"
#include "editor/editor_window.h"
#include "ui/settings_window.h"
#include "editor_driving.h"
#include "editor_session.h"
#include "fernwick_process.h"
#include "input.h"
#include "output/png_file_publish.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "save_dialog_driving.h"
#include "settings_driving.h"
#include "wic_png_reader.h"

namespace {

using fwtest::EditorWindowView;
using fwtest::FernwickInstance;

// The pattern is hidden once it is captured: the editor opens over it, in
// the middle of the screen.
constexpr RECT kPattern = fwtest::kEditorPattern;
constexpr RECT kRegion = fwtest::kEditorRegion;
constexpr int kWidth = kRegion.right - kRegion.left;
constexpr int kHeight = kRegion.bottom - kRegion.top;

constexpr uint32_t kRed = 0xFFEB2D2Du;
constexpr uint32_t kBlue = 0xFF1E64F0u;
constexpr uint32_t kGreen = 0xFF14A041u;
constexpr uint32_t kBlack = 0xFF000000u;
// The marks' own colour values (GDI's order).
constexpr uint32_t kMarkRed = RGB(235, 45, 45);
constexpr uint32_t kMarkBlue = RGB(30, 100, 240);

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class EditorE2E : public fwtest::EditorSession {};

// What the screen shows at a point, as 0xAARRGGBB.
uint32_t ScreenPixel(POINT p) {
    const fw::PixelRect one{p.x, p.y, p.x + 1, p.y + 1};
    const auto captures = fw::CaptureMonitors(fw::TakeDisplaySnapshot(), false, one);
    return fw::ComposeCapture(captures, one, nullptr, 0, 0)->PixelAt(0, 0);
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

// The screen's pixels in rect, as 0xAARRGGBB.
fw::ImagePtr ScreenRegion(const RECT& rect) {
    const fw::PixelRect area{rect.left, rect.top, rect.right, rect.bottom};
    return fw::ComposeCapture(fw::CaptureMonitors(fw::TakeDisplaySnapshot(), false, area), area, nullptr, 0, 0);
}

TEST_F(EditorE2E, SolidBoxDrawnWithTheMouseIsSavedExactlyInItsColour) {
    OpenEditor();
    // The editor shows the capture at 100 %, centred on the screen of the
    // capture (once the display has received the painted pixels).
    RECT frame = {};
    GetWindowRect(editor_->window(), &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
    const RECT shown = editor_->ImageRectOnScreen();
    EXPECT_EQ(shown.right - shown.left, kWidth);
    EXPECT_EQ(shown.bottom - shown.top, kHeight);
    for (const POINT p : {POINT{50, 40}, POINT{200, 125}, POINT{380, 230}}) {
        EXPECT_TRUE(fwtest::WaitFor(
            [&] { return Near(ScreenPixel(editor_->ScreenPointOf(p.x, p.y)), CaptureAt(p.x, p.y), 24); }, 5000))
            << p.x << "," << p.y;
    }
    ASSERT_TRUE(editor_->Choose(fw::EditorToolId, 4));   // 实色遮挡
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 1));  // 蓝色
    editor_->DragImage(40, 30, 140, 90);
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.width, UINT(kWidth));
    ASSERT_EQ(png.height, UINT(kHeight));
    EXPECT_EQ(Mismatches(png, {40, 30, 140, 90}, kBlue), 0u);
    EXPECT_TRUE(fwtest::WaitFor([&] { return !editor_->Exists(); }));
}

TEST_F(EditorE2E, UndoneDrawingsAreNotSaved) {
    OpenEditor();
    editor_->DragImage(40, 30, 140, 90);
    editor_->DragImage(200, 100, 300, 200);
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    fwtest::PressKeys({VK_CONTROL, 'Y'});
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {0, 0, 0, 0}, 0), 0u);
}

// Text typed on the picture shows, while it is typed, the pixels the mark
// gets: in the chosen colour, from the click point.
TEST_F(EditorE2E, TextTypedInPlaceShowsWhatIsSavedInTheChosenColour) {
    OpenEditor();
    ASSERT_TRUE(editor_->Choose(fw::EditorToolId, 2));   // 文字
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 2));  // 绿色
    fwtest::ClickAt(editor_->ScreenPointOf(50, 60));
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() && editor_->Focus() == editor_->TextInPlace(); }));
    fwtest::TypeText(L"文字内容");
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == L"文字内容"; }));
    const POINT from = editor_->ScreenPointOf(50, 60);
    const RECT typed = {from.x, from.y, from.x + 120, from.y + 40};
    ASSERT_TRUE(fwtest::WaitFor([&] { return !GetUpdateRect(editor_->TextInPlace(), nullptr, FALSE); }));
    Sleep(200);
    const fw::ImagePtr shown = ScreenRegion(typed);
    fwtest::SaveScreenshotIfAsked(L"editor-text-in-place-100");
    fwtest::PressKeys({VK_CONTROL, VK_RETURN});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    size_t green = 0, strayChanges = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = fwtest::PixelOf(png, x, y);
            if (p == CaptureAt(x, y)) continue;
            green += p == kGreen;
            // "文字内容" at 22 pixels spans about 90 × 30 from its top-left corner.
            strayChanges += !Inside({50, 60, 160, 100}, x, y);
        }
    }
    EXPECT_GT(green, 40u);
    EXPECT_EQ(strayChanges, 0u);
    // What was shown is what was saved, but for the cursor (a line or two
    // of pixels at the end of the text, when it was on).
    size_t differing = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) differing += !Near(shown->PixelAt(x, y), fwtest::PixelOf(png, 50 + x, 60 + y), 8);
    }
    EXPECT_LE(differing, 2u * 32u);
}

TEST_F(EditorE2E, PressesOutsideThePictureStartNothingAndDragsClampToItsEdge) {
    OpenEditor();
    ASSERT_TRUE(editor_->Choose(fw::EditorToolId, 4));
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 3));  // 黑色
    const RECT picture = editor_->ImageRectOnScreen();
    const POINT middle = editor_->ScreenPointOf(200, 125);
    // In the left margin, and on the strip below the buttons.
    editor_->DragScreen({picture.left - 4, (picture.top + picture.bottom) / 2}, middle);
    RECT frame = {};
    GetWindowRect(editor_->window(), &frame);
    editor_->DragScreen({(frame.right - 60), picture.top - 30}, middle);
    // From inside to beyond the bottom-right corner, outside the window too.
    editor_->DragScreen(editor_->ScreenPointOf(300, 200), {frame.right + 40, frame.bottom + 40});
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {300, 200, kWidth, kHeight}, kBlack), 0u);
}

TEST_F(EditorE2E, EscAbandonsTypedTextAndTheDiscardQuestionCanKeepEverything) {
    OpenEditor();
    editor_->DragImage(40, 30, 140, 90);  // a red rectangle
    fwtest::PressKeys({'T'});
    fwtest::ClickAt(editor_->ScreenPointOf(200, 150));
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() && editor_->Focus() == editor_->TextInPlace(); }));
    fwtest::TypeText(L"xyz");
    // Keys for the text stay there: Ctrl+Z undoes typing, not the drawing.
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText().empty(); }));
    fwtest::TypeText(L"xyz");
    fwtest::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->window(); }));
    EXPECT_TRUE(editor_->Exists());

    fwtest::PressKeys({VK_ESCAPE});
    const HWND question = fwtest::FindMessageBox(app_.id(), L"放弃当前标注？");
    ASSERT_NE(question, nullptr);
    RECT no = {};
    GetWindowRect(GetDlgItem(question, IDNO), &no);
    fwtest::MoveMouse((no.left + no.right) / 2, (no.top + no.bottom) / 2);
    fwtest::LeftDown();
    fwtest::LeftUp();
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindow(question); }));
    ASSERT_TRUE(editor_->Exists());

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::PixelOf(png, 40, 60), kRed);
    EXPECT_EQ(fwtest::PixelOf(png, 90, 30), kRed);
    EXPECT_EQ(fwtest::PixelOf(png, 90, 60), CaptureAt(90, 60));
    size_t typed = 0;  // the abandoned text left nothing
    for (int y = 150; y < 190; ++y) {
        for (int x = 200; x < 260; ++x) typed += fwtest::PixelOf(png, x, y) != CaptureAt(x, y);
    }
    EXPECT_EQ(typed, 0u);
}

// The pixel at (x, y), counted from the top, of the clipboard's CF_DIB.
uint32_t ClipboardPixel(int x, int y) {
    uint32_t value = 0;
    if (!OpenClipboard(nullptr)) return value;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data))) {
            const auto* bits = reinterpret_cast<const uint8_t*>(header) + header->biSize +
                               (header->biCompression == BI_BITFIELDS ? 12 : 0);
            const int row = header->biHeight > 0 ? header->biHeight - 1 - y : y;
            std::memcpy(&value, bits + (size_t(row) * header->biWidth + x) * 4, 4);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return value | 0xFF000000u;
}

TEST_F(EditorE2E, CopyPutsTheAnnotatedPictureOnTheClipboard) {
    fwtest::ClearClipboard();
    OpenEditor();
    editor_->DragImage(40, 30, 140, 90);
    editor_->Click(fw::EditorCopyId);
    ASSERT_TRUE(fwtest::WaitFor([] { return fwtest::ClipboardDibSize().cx != 0; }));
    const SIZE size = fwtest::ClipboardDibSize();
    EXPECT_EQ(size.cx, kWidth);
    EXPECT_EQ(size.cy, kHeight);
    EXPECT_EQ(ClipboardPixel(40, 60), kRed);
    EXPECT_EQ(ClipboardPixel(90, 60), CaptureAt(90, 60));
    EXPECT_EQ(ClipboardPixel(5, 5), CaptureAt(5, 5));
    EXPECT_FALSE(editor_->Exists());
    EXPECT_TRUE(fwtest::ListFiles(app_.ShotsFolder(), L"*.png").empty());
}

TEST_F(EditorE2E, ReselectAfterUndoingEverythingOpensANewOverlayWithoutAQuestion) {
    OpenEditor();
    editor_->DragImage(40, 30, 140, 90);
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    editor_->Click(fw::EditorReselectId);
    EXPECT_TRUE(fwtest::WaitForOverlayInput(app_.id()));
    EXPECT_FALSE(editor_->Exists());
    EXPECT_EQ(fwtest::FindTopWindow(L"#32770", nullptr, app_.id(), 0), nullptr);
    fwtest::PressKeys({VK_ESCAPE});
}

TEST_F(EditorE2E, EveryToolDrawnOnOnePicture) {
    OpenEditor();
    editor_->DragImage(20, 20, 120, 80);  // 矩形, red
    ASSERT_TRUE(editor_->Choose(fw::EditorToolId, 1));
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 1));
    editor_->DragImage(150, 40, 260, 110);  // 箭头, blue
    ASSERT_TRUE(editor_->Choose(fw::EditorToolId, 2));
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 2));
    ASSERT_TRUE(editor_->Choose(fw::EditorFontSizeId, 2));  // 字号 36
    fwtest::ClickAt(editor_->ScreenPointOf(20, 130));
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->TextInPlace(); }));
    fwtest::TypeText(L"文字内容");
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == L"文字内容"; }));
    // Choosing the next tool takes the keys away from the text and commits it.
    ASSERT_TRUE(editor_->Choose(fw::EditorToolId, 3));
    editor_->DragImage(280, 20, 380, 100);  // 马赛克
    ASSERT_TRUE(editor_->Choose(fw::EditorToolId, 4));
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 3));
    editor_->DragImage(260, 150, 380, 220);  // 实色遮挡, black

    const std::wstring shot = fwtest::EnvVar(L"FW_EDITOR_SCREENSHOT");
    if (!shot.empty()) {
        // For a person to look at: the whole screen with the editor.
        Sleep(300);
        const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
        fw::SaveRequest request;
        request.image = fw::ComposeCapture(fw::CaptureMonitors(snapshot, false, snapshot.virtualBounds),
                                           snapshot.virtualBounds, nullptr, 0, 0);
        request.target = shot;
        request.replace = true;
        fw::SavePngFile(request);
    }

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::PixelOf(png, 20, 50), kRed);
    EXPECT_EQ(fwtest::PixelOf(png, 205, 75), kBlue);  // on the arrow's line
    size_t green = 0;
    for (int y = 130; y < 180; ++y) {
        for (int x = 20; x < 200; ++x) green += fwtest::PixelOf(png, x, y) == kGreen;
    }
    EXPECT_GT(green, 80u);
    EXPECT_EQ(fwtest::PixelOf(png, 280, 20), fwtest::PixelOf(png, 291, 31));  // one mosaic block
    EXPECT_NE(fwtest::PixelOf(png, 280, 20), CaptureAt(280, 20));
    EXPECT_EQ(fwtest::PixelOf(png, 300, 180), kBlack);
}

// Keys typed into another window of the program while the editor is open
// act in that window: the editor keeps its mark and stays open.
TEST_F(EditorE2E, KeysInTheSettingsAndNoticesWindowsStayThere) {
    OpenEditor();
    editor_->DragImage(40, 30, 140, 90);  // a red rectangle
    // Shown, so committed: a window opened before the button's release is
    // handled would take the capture and cancel the drag.
    ASSERT_TRUE(fwtest::WaitFor(
        [&] {
            for (int x = 39; x <= 42; ++x) {
                if (Near(ScreenPixel(editor_->ScreenPointOf(x, 60)), kRed, 40)) return true;
            }
            return false;
        },
        5000));

    PostMessageW(app_.host(), WM_COMMAND, fw::CommandSettings, 0);
    const HWND settings = fwtest::WaitForSettingsWindow(app_.id());
    ASSERT_NE(settings, nullptr);
    fwtest::FocusControl(settings, fw::SettingsPattern);
    const std::wstring pattern = fwtest::ControlText(settings, fw::SettingsPattern);
    fwtest::PressKeys({VK_END});
    fwtest::PressKeys({'Q'});
    ASSERT_TRUE(fwtest::WaitFor([&] { return fwtest::ControlText(settings, fw::SettingsPattern) == pattern + L"q"; }));
    // Ctrl+Z undoes the typing, not the drawing.
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::ControlText(settings, fw::SettingsPattern) == pattern; }));
    fwtest::PressKeys({VK_CONTROL, 'Y'});
    // Esc closes the settings window, not the editor.
    fwtest::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindowVisible(settings); }));

    PostMessageW(app_.host(), WM_COMMAND, fw::CommandNotices, 0);
    const HWND notices = fwtest::WaitForShownWindow(L"FernwickNotices", nullptr, app_.id());
    ASSERT_NE(notices, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == notices; }));
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    fwtest::PressKeys({VK_ESCAPE});
    // The message box the editor would ask with never comes.
    EXPECT_EQ(fwtest::FindMessageBox(app_.id(), L"放弃当前标注？", 1000), nullptr);
    ASSERT_TRUE(editor_->Exists());
    PostMessageW(notices, WM_CLOSE, 0, 0);

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::PixelOf(png, 40, 60), kRed);
    EXPECT_EQ(fwtest::PixelOf(png, 90, 30), kRed);
    EXPECT_EQ(fwtest::PixelOf(png, 90, 60), CaptureAt(90, 60));
}

// Esc on an open chooser list closes the list only, also with nothing drawn
// (where closing the editor would drop the capture without a question).
TEST_F(EditorE2E, EscOnAnOpenChooserOnlyClosesTheList) {
    OpenEditor();
    for (const int id : {fw::EditorToolId, fw::EditorColorId, fw::EditorWidthId, fw::EditorFontSizeId}) {
        SCOPED_TRACE(id);
        const HWND combo = GetDlgItem(editor_->window(), id);
        const int before = editor_->Selection(id);
        editor_->Click(id);
        ASSERT_TRUE(fwtest::WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
        fwtest::PressKeys({VK_ESCAPE});
        ASSERT_TRUE(fwtest::WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
        ASSERT_TRUE(editor_->Exists());
        EXPECT_EQ(editor_->Selection(id), before);
    }
    // The editor still works: a drawn box is saved.
    ASSERT_TRUE(editor_->Choose(fw::EditorToolId, 4));
    editor_->DragImage(40, 30, 140, 90);
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {40, 30, 140, 90}, kRed), 0u);
}

// floor(pixel × colour / 255) per channel: the highlighter's blend.
uint32_t Multiplied(uint32_t pixel, uint32_t colour) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= (((pixel >> shift) & 0xFF) * ((colour >> shift) & 0xFF) / 255) << shift;
    }
    return out;
}

size_t CountColour(const fwtest::DecodedPng& png, const RECT& box, uint32_t colour) {
    size_t count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) count += fwtest::PixelOf(png, x, y) == colour;
    }
    return count;
}

// Each newer tool chosen by its key, drawn with the mouse and saved by Enter.
TEST_F(EditorE2E, NewerToolsChosenByKeyAreDrawnAndSaved) {
    OpenEditor();
    const struct {
        WORD key;
        int tool;
    } keys[] = {{'O', 5}, {'L', 6}, {'D', 7}, {'H', 8}, {'N', 9}, {'V', 10}, {'M', 3}, {'T', 2}, {'A', 1}, {'R', 0},
                {'B', 4}};
    for (const auto& k : keys) {
        fwtest::PressKeys({k.key});
        EXPECT_TRUE(fwtest::WaitFor([&] { return editor_->Selection(fw::EditorToolId) == k.tool; })) << char(k.key);
    }
    // The highlighter's first choice turned the untouched red into yellow;
    // red chosen again stands when the highlighter is chosen once more.
    EXPECT_EQ(editor_->Selection(fw::EditorColorId), 5);
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 0));
    // Each tool chosen by its key, then one drag, or one click where the
    // gesture starts and ends at the same point: the newer tools first, the
    // older ones beside them, then the solid box selected (its frame is for
    // the screen only).
    struct Gesture {
        WORD key;
        int x0, y0, x1, y1;
    };
    const Gesture gestures[] = {{'O', 20, 20, 120, 80},    {'L', 150, 30, 250, 30},   {'D', 150, 60, 250, 100},
                                {'H', 20, 150, 200, 150},  {'N', 300, 180, 300, 180}, {'R', 270, 20, 390, 60},
                                {'A', 270, 70, 390, 110},  {'M', 20, 200, 100, 240},  {'B', 120, 200, 200, 240},
                                {'T', 220, 200, 220, 200}, {'V', 160, 220, 160, 220}};
    for (const Gesture& g : gestures) {
        fwtest::PressKeys({g.key});
        if (g.x0 != g.x1 || g.y0 != g.y1) {
            editor_->DragImage(g.x0, g.y0, g.x1, g.y1);
            continue;
        }
        const POINT at = editor_->ScreenPointOf(g.x0, g.y0);
        fwtest::MoveMouse(at.x, at.y);
        fwtest::LeftDown();
        fwtest::LeftUp();
        if (g.key == 'T') {  // the click opens the text on the picture
            ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->TextInPlace(); }));
            fwtest::TypeText(L"文字内容");
            fwtest::PressKeys({VK_CONTROL, VK_RETURN});
            ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
        }
    }
    fwtest::SaveScreenshotIfAsked(L"editor-every-tool");

    fwtest::PressKeys({VK_RETURN});
    const std::vector<std::wstring> shots = app_.WaitForShots(1);
    ASSERT_EQ(shots.size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app_.ShotsFolder() + L"\\" + shots[0]);
    ASSERT_EQ(png.hr, S_OK);
    // Ellipse: its left and top extremes drawn, its centre untouched.
    EXPECT_GT(CountColour(png, {19, 46, 25, 55}, kRed), 0u);
    EXPECT_GT(CountColour(png, {66, 19, 75, 25}, kRed), 0u);
    EXPECT_EQ(fwtest::PixelOf(png, 70, 50), CaptureAt(70, 50));
    EXPECT_EQ(fwtest::PixelOf(png, 200, 30), kRed);  // the line
    EXPECT_EQ(fwtest::PixelOf(png, 200, 80), kRed);  // the pen through the drag
    EXPECT_EQ(fwtest::PixelOf(png, 110, 150), Multiplied(CaptureAt(110, 150), kRed));
    EXPECT_EQ(fwtest::PixelOf(png, 110, 158), CaptureAt(110, 158));
    // Step mark 1: a red disc of 35 pixels around the click, a white number in it.
    EXPECT_GT(CountColour(png, {283, 163, 318, 198}, kRed), 500u);
    EXPECT_GT(CountColour(png, {290, 170, 310, 190}, 0xFFFFFFFFu), 10u);
    EXPECT_EQ(fwtest::PixelOf(png, 300, 150), CaptureAt(300, 150));
    EXPECT_EQ(fwtest::PixelOf(png, 160, 220), kRed);
    EXPECT_EQ(fwtest::PixelOf(png, 118, 220), CaptureAt(118, 220));  // where the frame was shown
    EXPECT_EQ(fwtest::PixelOf(png, 270, 40), kRed);
}

// The select tool: a press on a mark selects it and a drag moves it; Esc in
// the middle of a move puts it back; Delete removes it and undo brings it back.
TEST_F(EditorE2E, SelectedMarksMoveAndDeleteAndEscPutsAMoveBack) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    ASSERT_TRUE(ChooseToolByKey('V', 10));

    const POINT from = editor_->ScreenPointOf(90, 60);
    const POINT to = editor_->ScreenPointOf(250, 200);
    fwtest::MoveMouse(from.x, from.y);
    fwtest::LeftDown();
    fwtest::MoveMouse((from.x + to.x) / 2, (from.y + to.y) / 2);
    fwtest::MoveMouse(to.x, to.y);
    fwtest::PressKeys({VK_ESCAPE});
    fwtest::LeftUp();
    ASSERT_TRUE(editor_->Exists());

    editor_->DragImage(90, 60, 190, 120);  // moved by (100, 60)
    fwtest::PressKeys({VK_DELETE});
    fwtest::PressKeys({VK_CONTROL, 'Z'});  // the delete undone: the moved box is back
    // A press on no mark clears the selection; Delete then removes nothing.
    const POINT empty = editor_->ScreenPointOf(20, 220);
    fwtest::MoveMouse(empty.x, empty.y);
    fwtest::LeftDown();
    fwtest::LeftUp();
    fwtest::PressKeys({VK_DELETE});
    ASSERT_TRUE(editor_->Exists());

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {140, 90, 240, 150}, kRed), 0u);  // no frame, no trace of the old place
}

// Letters choose tools also while a closed chooser has the focus (no
// type-ahead there), and are typed while text is typed on the picture.
TEST_F(EditorE2E, KeysWithTheFocusOnAClosedChooserAndInTextTypedInPlace) {
    fwtest::ClearClipboard();
    OpenEditor();
    const HWND colours = GetDlgItem(editor_->window(), fw::EditorColorId);
    editor_->Click(fw::EditorColorId);
    ASSERT_TRUE(fwtest::WaitFor([&] { return SendMessageW(colours, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    fwtest::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(fwtest::WaitFor([&] { return SendMessageW(colours, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    ASSERT_EQ(editor_->Focus(), colours);
    for (const WORD key : {'D', 'B'}) fwtest::PressKeys({key});
    EXPECT_TRUE(fwtest::WaitFor([&] { return editor_->Selection(fw::EditorToolId) == 4; }));
    EXPECT_EQ(editor_->Selection(fw::EditorColorId), 0);
    ASSERT_TRUE(editor_->Exists());

    ASSERT_TRUE(ChooseToolByKey('T', 2));
    fwtest::ClickAt(editor_->ScreenPointOf(200, 150));
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() && editor_->Focus() == editor_->TextInPlace(); }));
    for (const WORD key : {WORD('N'), WORD('B'), WORD(VK_DELETE)}) fwtest::PressKeys({key});
    fwtest::PressKeys({VK_CONTROL, 'C'});  // copies the (empty) selection of the text, not the picture
    EXPECT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == L"nb"; }));
    EXPECT_EQ(editor_->Selection(fw::EditorToolId), 2);
    fwtest::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->window(); }));
    EXPECT_EQ(fwtest::ClipboardDibSize().cx, 0);
    ASSERT_TRUE(ChooseToolByKey('B', 4));

    editor_->DragImage(40, 30, 140, 90);
    fwtest::PressKeys({VK_CONTROL, 'C'});
    ASSERT_TRUE(fwtest::WaitFor([] { return fwtest::ClipboardDibSize().cx != 0; }));
    EXPECT_EQ(ClipboardPixel(90, 60), kRed);
    EXPECT_FALSE(editor_->Exists());
}

// The colour dialog of the program's thread, owned by the editor.
HWND WaitForColourDialog(HWND editor) {
    HWND found = nullptr;
    fwtest::WaitFor([&] {
        const DWORD thread = GetWindowThreadProcessId(editor, nullptr);
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            if (GetWindowThreadProcessId(w, nullptr) == thread && IsWindowVisible(w) && GetWindow(w, GW_OWNER) == editor) {
                found = w;
                return true;
            }
        }
        return false;
    });
    return found;
}

void TypeInto(HWND dialog, int id, const wchar_t* digits) {
    RECT r = {};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    fwtest::MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    fwtest::LeftDown();
    fwtest::LeftUp();
    fwtest::PressKeys({VK_END});
    for (int i = 0; i < 4; ++i) fwtest::PressKeys({VK_BACK});
    for (const wchar_t* c = digits; *c; ++c) fwtest::PressKeys({static_cast<WORD>(*c)});
}

// A click that lands while the dialog still settles can be lost: clicked
// again until the dialog has gone.
bool ClickDialogButtonUntilClosed(HWND dialog, int id) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT r = {};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        fwtest::MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        fwtest::LeftDown();
        fwtest::LeftUp();
        if (fwtest::WaitFor([&] { return !IsWindow(dialog); }, 3000)) return true;
    }
    return false;
}

// Opens a chooser with the mouse and clicks entry index of its list.
void ClickListItem(HWND editor, int id, int index) {
    const HWND combo = GetDlgItem(editor, id);
    RECT r = {};
    GetWindowRect(combo, &r);
    // On the arrow, away from where Choose clicks: two clicks on one spot
    // in quick succession would be a double click.
    fwtest::MoveMouse(r.right - 6, (r.top + r.bottom) / 2);
    fwtest::LeftDown();
    fwtest::LeftUp();
    ASSERT_TRUE(fwtest::WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    const int item = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    const int top = r.bottom + 1;  // the list opens right below the box
    fwtest::MoveMouse((r.left + r.right) / 2, top + item * index + item / 2);
    fwtest::LeftDown();
    fwtest::LeftUp();
}

TEST_F(EditorE2E, CustomColourFromTheSystemDialog) {
    OpenEditor();
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 2));  // 绿色
    // Cancelled: the previous colour stays chosen.
    ClickListItem(editor_->window(), fw::EditorColorId, 6);
    HWND dialog = WaitForColourDialog(editor_->window());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == dialog; }));
    ASSERT_TRUE(ClickDialogButtonUntilClosed(dialog, IDCANCEL));
    EXPECT_TRUE(fwtest::WaitFor([&] { return editor_->Selection(fw::EditorColorId) == 2; }));

    ClickListItem(editor_->window(), fw::EditorColorId, 6);
    dialog = WaitForColourDialog(editor_->window());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == dialog; }));
    TypeInto(dialog, 706, L"18");  // red, green and blue fields
    TypeInto(dialog, 707, L"52");
    TypeInto(dialog, 708, L"86");
    ASSERT_TRUE(ClickDialogButtonUntilClosed(dialog, IDOK));
    EXPECT_EQ(editor_->Selection(fw::EditorColorId), 6);
    wchar_t label[64] = {};
    SendDlgItemMessageW(editor_->window(), fw::EditorColorId, CB_GETLBTEXT, 6, reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(std::wstring(label), L"自定义 #123456");

    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {40, 30, 140, 90}, 0xFF123456u), 0u);
}

// While the colour dialog is open an exit waits, as it does for the save-as
// dialog: the editor and the dialog stay, and nothing is lost.
TEST_F(EditorE2E, AnExitWaitsWhileTheColourDialogIsOpen) {
    OpenEditor();
    editor_->DragImage(40, 30, 140, 90);
    ClickListItem(editor_->window(), fw::EditorColorId, 6);
    const HWND dialog = WaitForColourDialog(editor_->window());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == dialog; }));
    PostMessageW(app_.host(), WM_COMMAND, fw::CommandExit, 0);
    EXPECT_FALSE(fwtest::WaitFor([&] { return !IsWindow(dialog) || !editor_->Exists(); }, 1500));
    ASSERT_TRUE(ClickDialogButtonUntilClosed(dialog, IDCANCEL));
    ASSERT_TRUE(editor_->Exists());
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::PixelOf(png, 40, 60), kRed);
}

size_t DifferingPixels(const fw::Image& a, const fw::Image& b) {
    size_t count = 0;
    for (int32_t y = 0; y < a.height; ++y) {
        for (int32_t x = 0; x < a.width; ++x) count += !Near(a.PixelAt(x, y), b.PixelAt(x, y), 8);
    }
    return count;
}

// After typed text is committed the keys are the editor's again: R chooses
// a tool, Ctrl+Z undoes the mark; after a click on a button Enter saves.
TEST_F(EditorE2E, KeysActOnTheEditorAfterCommittingTextAndAfterAButtonClick) {
    OpenEditor();
    ASSERT_TRUE(ChooseToolByKey('T', 2));
    const POINT from = editor_->ScreenPointOf(50, 60);
    const POINT to = editor_->ScreenPointOf(170, 100);
    const RECT textArea = {from.x, from.y, to.x, to.y};
    const fw::ImagePtr before = ScreenRegion(textArea);
    fwtest::ClickAt(from);
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() && editor_->Focus() == editor_->TextInPlace(); }));
    fwtest::TypeText(L"文字内容");
    fwtest::PressKeys({'X'});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == L"文字内容x"; }));
    fwtest::PressKeys({VK_CONTROL, VK_RETURN});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    ASSERT_TRUE(fwtest::WaitFor([&] { return DifferingPixels(*ScreenRegion(textArea), *before) > 40; }, 5000));
    EXPECT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->window(); }));

    EXPECT_TRUE(ChooseToolByKey('R', 0));
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(fwtest::WaitFor([&] { return DifferingPixels(*ScreenRegion(textArea), *before) == 0; }, 5000));

    editor_->Click(fw::EditorRedoId);
    EXPECT_TRUE(fwtest::WaitFor([&] { return DifferingPixels(*ScreenRegion(textArea), *before) > 40; }, 5000));
    EXPECT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->window(); }));
    fwtest::PressKeys({VK_RETURN});
    const std::vector<std::wstring> shots = app_.WaitForShots(1);
    ASSERT_EQ(shots.size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app_.ShotsFolder() + L"\\" + shots[0]);
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_GT(CountColour(png, {50, 60, 200, 100}, kRed), 40u);
}

// Buttons reached with Tab keep the keyboard's way of pressing them: Enter
// and Space press the focused button, which keeps the focus.
TEST_F(EditorE2E, ButtonsReachedWithTabPressOnEnterAndSpace) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    editor_->DragImage(200, 100, 300, 180);
    const HWND undo = GetDlgItem(editor_->window(), fw::EditorUndoId);
    for (int i = 0; i < 20 && editor_->Focus() != undo; ++i) {
        fwtest::PressKeys({VK_TAB});
        fwtest::WaitFor([&] { return editor_->Focus() == undo; }, 300);
    }
    ASSERT_EQ(editor_->Focus(), undo);
    const RECT second = {editor_->ScreenPointOf(240, 130).x, editor_->ScreenPointOf(240, 130).y,
                         editor_->ScreenPointOf(240, 130).x + 1, editor_->ScreenPointOf(240, 130).y + 1};
    const RECT first = {editor_->ScreenPointOf(90, 60).x, editor_->ScreenPointOf(90, 60).y,
                        editor_->ScreenPointOf(90, 60).x + 1, editor_->ScreenPointOf(90, 60).y + 1};
    fwtest::PressKeys({VK_RETURN});
    EXPECT_TRUE(fwtest::WaitFor([&] { return !Near(ScreenRegion(second)->PixelAt(0, 0), kRed, 40); }, 5000));
    EXPECT_TRUE(Near(ScreenRegion(first)->PixelAt(0, 0), kRed, 40));
    EXPECT_EQ(editor_->Focus(), undo);
    fwtest::PressKeys({VK_SPACE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return !Near(ScreenRegion(first)->PixelAt(0, 0), kRed, 40); }, 5000));
    fwtest::PressKeys({VK_TAB});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == GetDlgItem(editor_->window(), fw::EditorRedoId); }));
    fwtest::PressKeys({VK_SPACE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return Near(ScreenRegion(first)->PixelAt(0, 0), kRed, 40); }, 5000));
    EXPECT_TRUE(editor_->Exists());

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {40, 30, 140, 90}, kRed), 0u);
}

// Ctrl+Z and Ctrl+Y while the button is held for a drag or a move are
// ignored: no error, and the release commits as if they had not been pressed.
TEST_F(EditorE2E, UndoAndRedoWaitWhileAMarkIsDrawnOrMoved) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    const POINT from = editor_->ScreenPointOf(200, 100);
    const POINT to = editor_->ScreenPointOf(300, 180);
    fwtest::MoveMouse(from.x, from.y);
    fwtest::LeftDown();
    fwtest::MoveMouse((from.x + to.x) / 2, (from.y + to.y) / 2);
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    fwtest::PressKeys({VK_CONTROL, 'Y'});
    fwtest::MoveMouse(to.x, to.y);
    fwtest::LeftUp();

    ASSERT_TRUE(ChooseToolByKey('V', 10));
    const POINT press = editor_->ScreenPointOf(90, 60);
    const POINT release = editor_->ScreenPointOf(150, 110);
    fwtest::MoveMouse(press.x, press.y);
    fwtest::LeftDown();
    fwtest::MoveMouse((press.x + release.x) / 2, (press.y + release.y) / 2);
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    fwtest::MoveMouse(release.x, release.y);
    fwtest::PressKeys({VK_CONTROL, 'Y'});
    fwtest::LeftUp();
    EXPECT_EQ(fwtest::FindMessageBox(app_.id(), L"标注操作未完成；可能超出像素或操作预算，原图和历史已保留。", 1000),
              nullptr);
    ASSERT_TRUE(editor_->Exists());
    // The history holds the first box, the second and the move: one undo takes the move back.
    fwtest::PressKeys({VK_CONTROL, 'Z'});

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {RECT{40, 30, 140, 90}, RECT{200, 100, 300, 180}}, kRed), 0u);
}

// A rectangle moved past the picture's corner is cut there, not drawn with
// new edges at the last column and row; its selection frame stays off the
// grey margin.
TEST_F(EditorE2E, AMarkMovedPastTheEdgeIsCutAndItsFrameStaysOnThePicture) {
    OpenEditor();
    editor_->DragImage(300, 150, 380, 220);  // a red rectangle, 3 wide
    ASSERT_TRUE(ChooseToolByKey('V', 10));
    editor_->DragImage(340, 150, 400, 210);  // by (60, 60): to 360 ... 440 × 210 ... 280
    const RECT picture = editor_->ImageRectOnScreen();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const uint32_t margin = 0xFF000000u | GetRValue(window) << 16 | GetGValue(window) << 8 | GetBValue(window);
    // Shown moved (its left edge at 360), still selected: the margin beside
    // and below the picture keeps its colour.
    ASSERT_TRUE(fwtest::WaitFor(
        [&] { return Near(ScreenPixel(editor_->ScreenPointOf(360, 235)), kRed, 40); }, 5000));
    // The margins are 12 design units wide.
    const fw::ImagePtr right = ScreenRegion({picture.right, editor_->ScreenPointOf(0, 205).y, picture.right + 10,
                                             picture.bottom + 10});
    const fw::ImagePtr below = ScreenRegion({editor_->ScreenPointOf(355, 0).x, picture.bottom, picture.right + 10,
                                             picture.bottom + 10});
    size_t painted = 0;
    for (const fw::ImagePtr& strip : {right, below}) {
        for (int32_t y = 0; y < strip->height; ++y) {
            for (int32_t x = 0; x < strip->width; ++x) painted += strip->PixelAt(x, y) != margin;
        }
    }
    EXPECT_EQ(painted, 0u);

    fwtest::PressKeys({VK_ESCAPE});  // the selection ends
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::PixelOf(png, 380, 210), kRed);  // its top edge
    EXPECT_EQ(fwtest::PixelOf(png, 360, 240), kRed);  // its left edge
    size_t squeezed = 0;
    for (int y = 214; y < kHeight; ++y) squeezed += fwtest::PixelOf(png, kWidth - 1, y) != CaptureAt(kWidth - 1, y);
    for (int x = 364; x < kWidth; ++x) squeezed += fwtest::PixelOf(png, x, kHeight - 1) != CaptureAt(x, kHeight - 1);
    EXPECT_EQ(squeezed, 0u);
}

// Drags of no width or height and lines of no length leave no history
// entry (the next undo takes the box before them); a pen click is a dot.
TEST_F(EditorE2E, GesturesThatDrawNothingAddNothingAndAPenClickIsADot) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    const struct {
        WORD key;
        int x0, y0, x1, y1;
    } empty[] = {{'R', 200, 100, 300, 100}, {'O', 200, 100, 200, 200}, {'M', 200, 100, 300, 100},
                 {'B', 200, 100, 200, 200}, {'L', 250, 150, 250, 150}, {'A', 250, 150, 250, 150}};
    for (const auto& g : empty) {
        fwtest::PressKeys({g.key});
        if (g.x0 == g.x1 && g.y0 == g.y1) {
            fwtest::ClickAt(editor_->ScreenPointOf(g.x0, g.y0));
        } else {
            editor_->DragImage(g.x0, g.y0, g.x1, g.y1);
        }
    }
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    ASSERT_TRUE(ChooseToolByKey('D', 7));
    fwtest::ClickAt(editor_->ScreenPointOf(250, 200));

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    // A dot of the pen's 3 pixels: the 3 × 3 square around the click.
    EXPECT_EQ(Mismatches(png, {249, 199, 252, 202}, kRed), 0u);
}

// The highlighter starts in yellow, and what it shows while the button is
// held is what it leaves: the picture multiplied, not an opaque stroke.
TEST_F(EditorE2E, HighlighterStartsYellowAndItsPreviewIsItsResult) {
    OpenEditor();
    ASSERT_TRUE(ChooseToolByKey('H', 8));
    EXPECT_EQ(editor_->Selection(fw::EditorColorId), 5);
    constexpr uint32_t kYellow = 0xFFFFE600u;

    const POINT from = editor_->ScreenPointOf(100, 120);
    const POINT to = editor_->ScreenPointOf(300, 120);
    const POINT probe = editor_->ScreenPointOf(200, 120);
    const uint32_t expected = Multiplied(CaptureAt(200, 120), kYellow);
    fwtest::MoveMouse(from.x, from.y);
    fwtest::LeftDown();
    for (int step = 1; step <= 4; ++step) fwtest::MoveMouse(from.x + (to.x - from.x) * step / 4, from.y);
    ASSERT_TRUE(fwtest::WaitFor([&] { return Near(ScreenPixel(probe), expected, 12); }, 5000))
        << std::hex << ScreenPixel(probe) << " for " << expected;
    const uint32_t preview = ScreenPixel(probe);
    EXPECT_FALSE(Near(preview, kYellow, 60));
    fwtest::SaveScreenshotIfAsked(L"editor-highlighter-preview");
    fwtest::LeftUp();
    // Committed: the picture now holds the stroke and is shown again.
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Selection(fw::EditorToolId) == 8 && !GetUpdateRect(editor_->window(), nullptr, FALSE); }));
    EXPECT_TRUE(Near(ScreenPixel(probe), preview, 8)) << std::hex << ScreenPixel(probe) << " after " << preview;

    // The user's own choice stands from now on.
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 1));
    fwtest::PressKeys({'R'});
    ASSERT_TRUE(ChooseToolByKey('H', 8));
    EXPECT_EQ(editor_->Selection(fw::EditorColorId), 1);

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(fwtest::PixelOf(png, 200, 120), expected);
}

// The exit question from the tray names the marks when there are any and
// keeps them by default; with everything undone it is the usual one.
TEST_F(EditorE2E, ExitFromTheTrayWithMarksAsksToDiscardThemAndKeepsThemByDefault) {
    OpenEditor();
    editor_->DragImage(40, 30, 140, 90);
    auto exitFromTray = [&] {
        PostMessageW(app_.host(), fw::WM_TRAY_CALLBACK, 0, MAKELPARAM(WM_CONTEXTMENU, fw::kTrayIconId));
        HWND menu = fwtest::FindTopWindow(L"#32768", nullptr, app_.id(), 5000);
        if (!menu || !fwtest::WaitFor([&] { return IsWindowVisible(menu) != FALSE; })) return false;
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(menu, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
        fwtest::PressKeys({VK_UP});  // 退出, the last item
        fwtest::PressKeys({VK_RETURN});
        return true;
    };
    const wchar_t* kDiscard = L"放弃当前标注并退出 Fernwick？";
    ASSERT_TRUE(exitFromTray());
    HWND question = fwtest::FindMessageBox(app_.id(), kDiscard);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(GetWindow(question, GW_OWNER), editor_->window());
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == question; }));
    fwtest::PressKeys({VK_RETURN});  // the default: No
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindow(question); }));
    EXPECT_TRUE(editor_->Exists());
    EXPECT_TRUE(app_.process().Running());

    // Everything undone: nothing of the user's is lost, the usual question.
    SetForegroundWindow(editor_->window());
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == editor_->window(); }));
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    ASSERT_TRUE(exitFromTray());
    question = fwtest::FindMessageBox(app_.id(), L"结束当前任务并退出 Fernwick？已保存的文件会保留。");
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(ClickDialogButtonUntilClosed(question, IDNO));
    ASSERT_TRUE(editor_->Exists());

    SetForegroundWindow(editor_->window());
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == editor_->window(); }));
    fwtest::PressKeys({VK_CONTROL, 'Y'});
    ASSERT_TRUE(exitFromTray());
    question = fwtest::FindMessageBox(app_.id(), kDiscard);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(ClickDialogButtonUntilClosed(question, IDYES));
    EXPECT_EQ(app_.process().Wait(10000), 0);
    EXPECT_TRUE(fwtest::ListFiles(app_.ShotsFolder(), L"*.png").empty());
}

// Cancelling the editor's save dialog returns to the editor with its
// picture, marks and history; a name chosen saves and ends the editing.
TEST_F(EditorE2E, CancellingSaveAsReturnsToTheEditorWithItsHistory) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    editor_->DragImage(200, 100, 300, 180);
    fwtest::PressKeys({VK_CONTROL, 'S'});
    HWND dialog = fwtest::WaitForSaveDialog(app_.id());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), editor_->window());
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == dialog; }));
    ASSERT_TRUE(ClickDialogButtonUntilClosed(dialog, IDCANCEL));
    ASSERT_TRUE(editor_->Exists());
    const HWND review = fwtest::FindTopWindow(L"FernwickReview", nullptr, app_.id(), 0);
    EXPECT_TRUE(!review || !IsWindowVisible(review));

    // The history is whole: the second box is undone, the first stays.
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == editor_->window(); }));
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    editor_->Click(fw::EditorSaveAsId);
    dialog = fwtest::WaitForSaveDialog(app_.id());
    ASSERT_NE(dialog, nullptr);
    const std::wstring path = app_.ShotsFolder() + L"\\chosen.png";
    fwtest::ChooseFileName(dialog, path);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 15000));
    EXPECT_TRUE(fwtest::WaitFor([&] { return !editor_->Exists(); }));
    fwtest::DecodedPng png;
    ASSERT_TRUE(fwtest::WaitFor([&] {
        png = fwtest::ReadPngWithWic(path);
        return png.hr == S_OK;
    }));
    EXPECT_EQ(Mismatches(png, {40, 30, 140, 90}, kRed), 0u);
}

// Zoomed in with Ctrl+wheel around the pointer, the pixel under it stays
// there, and a one-pixel line drawn at 300 % covers the pixels the pointer
// went over.
TEST_F(EditorE2E, CtrlWheelZoomsAroundThePointerAndLinesFollowItExactly) {
    OpenEditor();
    fwtest::PressKeys({'L'});
    ASSERT_TRUE(editor_->Choose(fw::EditorWidthId, 0));  // 线宽 1
    const POINT at = editor_->ScreenPointOf(200, 125);
    fwtest::MoveMouse(at.x, at.y);
    for (int i = 0; i < 3; ++i) fwtest::Wheel(WHEEL_DELTA, true);  // 150 %, 200 %, 300 %
    EXPECT_TRUE(fwtest::WaitFor([&] { return ShownZoom() == L"300 %"; }));
    fwtest::SaveScreenshotIfAsked(L"editor-zoom-300");
    fwtest::Drag(at.x, at.y, at.x + 30, at.y);  // ten picture pixels

    fwtest::PressKeys({VK_CONTROL, '0'});  // fit
    // Fitted, this small picture is shown enlarged.
    EXPECT_TRUE(fwtest::WaitFor([&] {
        const std::wstring shown = ShownZoom();
        return shown != L"300 %" && shown != L"100 %" && shown.size() >= 5 && shown.substr(shown.size() - 2) == L" %";
    }));
    fwtest::PressKeys({VK_CONTROL, '1'});
    EXPECT_TRUE(fwtest::WaitFor([&] { return ShownZoom() == L"100 %"; }));

    fwtest::PressKeys({VK_RETURN});
    const std::vector<std::wstring> shots = app_.WaitForShots(1);
    ASSERT_EQ(shots.size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app_.ShotsFolder() + L"\\" + shots[0]);
    ASSERT_EQ(png.hr, S_OK);
    for (int x = 200; x < 210; ++x) EXPECT_EQ(fwtest::PixelOf(png, x, 125), kRed) << x;
    for (const POINT p : {POINT{199, 125}, POINT{212, 125}, POINT{205, 124}, POINT{205, 126}}) {
        EXPECT_EQ(fwtest::PixelOf(png, p.x, p.y), CaptureAt(p.x, p.y)) << p.x << "," << p.y;
    }
}

fw::Annotation TextMark(int x, int y, const std::wstring& text, uint32_t colour) {
    fw::Annotation a;
    a.tool = fw::ToolText;
    a.x0 = a.x1 = x;
    a.y0 = a.y1 = y;
    a.color = colour;
    a.text = text;
    return a;
}

class TextInPlaceE2E : public EditorE2E {
protected:
    // Pixels of the saved picture that differ from the capture with marks
    // drawn as the program draws them.
    size_t DifferencesFrom(const fwtest::DecodedPng& png, const std::vector<fw::Annotation>& marks) const {
        fw::ImagePtr capture = fw::CreateImage(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t argb = CaptureAt(x, y);
                std::memcpy(capture->Row(y) + size_t(x) * 4, &argb, 4);
            }
        }
        const fw::ImagePtr expected = fw::RenderAnnotations(*capture, marks, marks.size());
        size_t wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) wrong += fwtest::PixelOf(png, x, y) != expected->PixelAt(x, y);
        }
        return wrong;
    }

    // A click with 文字 at picture pixel (x, y): the text is then typed there.
    void StartTextAt(int x, int y) {
        ASSERT_TRUE(ChooseToolByKey('T', 2));
        fwtest::ClickAt(editor_->ScreenPointOf(x, y));
        ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() && editor_->Focus() == editor_->TextInPlace(); }));
    }

    void DoubleClickAt(int x, int y) {
        const POINT p = editor_->ScreenPointOf(x, y);
        fwtest::MoveMouse(p.x, p.y);
        fwtest::LeftDown();
        fwtest::LeftUp();
        fwtest::LeftDown();
        fwtest::LeftUp();
    }

    // A text mark typed with the keys (Chinese characters as an input method
    // gives them) and committed with Ctrl+Enter.
    void TypeTextMark(int x, int y, const std::wstring& first, const std::wstring& second) {
        ASSERT_NO_FATAL_FAILURE(StartTextAt(x, y));
        fwtest::TypeText(first);
        fwtest::PressKeys({VK_RETURN});
        fwtest::TypeText(second);
        ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == first + L"\r\n" + second; }));
        fwtest::PressKeys({VK_CONTROL, VK_RETURN});
        ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    }
};

// Two lines typed with Enter between them are one mark: its lines stacked
// from the click point, exactly as the program draws such a mark; a click
// outside the text commits it.
TEST_F(TextInPlaceE2E, LinesTypedWithEnterAreSavedStackedAsOneMark) {
    OpenEditor();
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 1));  // 蓝色
    ASSERT_NO_FATAL_FAILURE(StartTextAt(40, 40));
    fwtest::TypeText(L"文字");
    fwtest::PressKeys({VK_RETURN});
    fwtest::TypeText(L"Ag 内容");
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == L"文字\r\nAg 内容"; }));
    // The control has grown with its text: nothing of it is cut off.
    RECT box = {};
    GetClientRect(editor_->TextInPlace(), &box);
    EXPECT_GE(box.bottom, 2 * 22);
    EXPECT_GE(box.right, 60);
    fwtest::SaveScreenshotIfAsked(L"editor-text-in-place-two-lines");
    fwtest::ClickAt(editor_->ScreenPointOf(300, 200));  // outside: commits, and opens another text there
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() && editor_->TextInPlaceText().empty(); }));
    fwtest::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    // One mark: a single undo takes all of it back, a redo returns it.
    const POINT corner = editor_->ScreenPointOf(40, 40);
    const RECT typed = {corner.x, corner.y, corner.x + 80, corner.y + 60};
    const fw::ImagePtr withText = ScreenRegion(typed);
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(fwtest::WaitFor([&] { return DifferingPixels(*ScreenRegion(typed), *withText) > 100; }, 5000));
    fwtest::PressKeys({VK_CONTROL, 'Y'});
    EXPECT_TRUE(fwtest::WaitFor([&] { return DifferingPixels(*ScreenRegion(typed), *withText) == 0; }, 5000));

    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(DifferencesFrom(png, {TextMark(40, 40, L"文字\nAg 内容", kMarkBlue)}), 0u);
    // The second line lies below the first: ink in both bands.
    EXPECT_GT(DifferencesFrom(png, {}), 0u);
    size_t firstBand = 0, secondBand = 0;
    for (int x = 40; x < 120; ++x) {
        for (int y = 40; y < 40 + 30; ++y) firstBand += fwtest::PixelOf(png, x, y) != CaptureAt(x, y);
        for (int y = 72; y < 72 + 24; ++y) secondBand += fwtest::PixelOf(png, x, y) != CaptureAt(x, y);
    }
    EXPECT_GT(firstBand, 40u);
    EXPECT_GT(secondBand, 40u);
}

// With 选择 a double-click types a text mark again: its text, more lines,
// saved in its place.
TEST_F(TextInPlaceE2E, DoubleClickTypesATextMarkAgainAndTheChangeIsSaved) {
    OpenEditor();
    ASSERT_NO_FATAL_FAILURE(TypeTextMark(60, 50, L"AB", L"文字"));
    ASSERT_TRUE(ChooseToolByKey('V', 10));
    DoubleClickAt(65, 58);
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() != nullptr; }));
    EXPECT_EQ(editor_->TextInPlaceText(), L"AB\r\n文字");
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->TextInPlace(); }));
    fwtest::PressKeys({VK_CONTROL, VK_END});
    fwtest::TypeText(L"内容");
    fwtest::PressKeys({VK_RETURN});
    fwtest::TypeText(L"xy");
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == L"AB\r\n文字内容\r\nxy"; }));
    fwtest::SaveScreenshotIfAsked(L"editor-text-typed-again");
    fwtest::PressKeys({VK_CONTROL, VK_RETURN});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(DifferencesFrom(png, {TextMark(60, 50, L"AB\n文字内容\nxy", kMarkRed)}), 0u);
}

// Esc leaves a mark typed again as it was; a change is one history entry:
// one undo brings the old text back.
TEST_F(TextInPlaceE2E, EscKeepsAMarkTypedAgainAndOneUndoTakesAChangeBack) {
    OpenEditor();
    ASSERT_NO_FATAL_FAILURE(TypeTextMark(60, 50, L"AB", L"CD"));
    ASSERT_TRUE(ChooseToolByKey('V', 10));
    DoubleClickAt(65, 58);
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->TextInPlace(); }));
    fwtest::TypeText(L"zz");
    fwtest::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    ASSERT_TRUE(editor_->Exists());  // Esc ended the typing only

    Sleep(600);  // not taken for the second half of a double-click
    DoubleClickAt(65, 58);
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->Focus() == editor_->TextInPlace(); }));
    EXPECT_EQ(editor_->TextInPlaceText(), L"AB\r\nCD");
    fwtest::PressKeys({VK_CONTROL, 'A'});
    fwtest::TypeText(L"新");
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == L"新"; }));
    fwtest::PressKeys({VK_CONTROL, VK_RETURN});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(DifferencesFrom(png, {TextMark(60, 50, L"AB\nCD", kMarkRed)}), 0u);
}

// Text committed empty adds nothing: closing then asks nothing.
TEST_F(TextInPlaceE2E, EmptyTextCommitsNothing) {
    OpenEditor();
    ASSERT_NO_FATAL_FAILURE(StartTextAt(40, 40));
    fwtest::PressKeys({VK_CONTROL, VK_RETURN});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(StartTextAt(100, 100));
    fwtest::PressKeys({VK_RETURN});
    fwtest::PressKeys({VK_RETURN});
    editor_->Click(fw::EditorRedoId);  // another control takes the keys: the blank text is committed
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    fwtest::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return !editor_->Exists(); }));
    EXPECT_EQ(fwtest::FindMessageBox(app_.id(), L"放弃当前标注？", 300), nullptr);
}

// Zoomed in, the text is typed at the zoomed size on its pixel, and the
// view may move while it is typed: the mark lands where it was clicked.
TEST_F(TextInPlaceE2E, TextTypedWhileZoomedLandsOnThePixelClicked) {
    OpenEditor();
    const POINT centre = editor_->ScreenPointOf(200, 125);
    fwtest::MoveMouse(centre.x, centre.y);
    for (int i = 0; i < 3; ++i) fwtest::Wheel(WHEEL_DELTA, true);  // 300 %
    ASSERT_TRUE(fwtest::WaitFor([&] { return ShownZoom() == L"300 %"; }));
    // Three screen pixels a picture pixel: the pointer lies somewhere on
    // pixel (200, 125), so 30 and 15 screen pixels off it lies on (190, 120).
    const POINT at = {centre.x - 30, centre.y - 15};
    ASSERT_TRUE(ChooseToolByKey('T', 2));
    fwtest::ClickAt(at);
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() && editor_->Focus() == editor_->TextInPlace(); }));
    fwtest::TypeText(L"文字");
    fwtest::PressKeys({VK_RETURN});
    fwtest::TypeText(L"Ag");
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlaceText() == L"文字\r\nAg"; }));
    RECT box = {};
    GetWindowRect(editor_->TextInPlace(), &box);
    EXPECT_TRUE(box.left >= at.x - 2 && box.left <= at.x) << box.left << " " << at.x;  // the pixel's corner
    EXPECT_TRUE(box.top >= at.y - 2 && box.top <= at.y) << box.top << " " << at.y;
    EXPECT_GE(box.bottom - box.top, 2 * 3 * 22);  // two lines at three times the size
    fwtest::SaveScreenshotIfAsked(L"editor-text-in-place-300");
    fwtest::MoveMouse(centre.x + 100, centre.y + 60);
    fwtest::Wheel(-WHEEL_DELTA, true);  // 200 %: the text follows its pixel
    ASSERT_TRUE(fwtest::WaitFor([&] { return ShownZoom() == L"200 %"; }));
    fwtest::SaveScreenshotIfAsked(L"editor-text-in-place-200");
    ASSERT_NE(editor_->TextInPlace(), nullptr);
    fwtest::PressKeys({VK_CONTROL, VK_RETURN});
    ASSERT_TRUE(fwtest::WaitFor([&] { return editor_->TextInPlace() == nullptr; }));
    fwtest::PressKeys({VK_RETURN});
    const std::vector<std::wstring> shots = app_.WaitForShots(1);
    ASSERT_EQ(shots.size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app_.ShotsFolder() + L"\\" + shots[0]);
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(DifferencesFrom(png, {TextMark(190, 120, L"文字\nAg", kMarkRed)}), 0u);
}

}  // namespace

namespace {

// Zoomed in far beyond the area, the view scrolls by its bars and by a drag
// with Space held, and a line drawn afterwards lands on the pixels under the
// pointer.
TEST_F(EditorE2E, AtEightHundredPercentScrollBarsAndASpaceDragMoveTheView) {
    OpenEditor();
    const HWND window = editor_->window();
    const auto bars = [&] { return GetWindowLongPtrW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
    EXPECT_EQ(bars(), 0);  // 400 × 250 fits at 100 %
    fwtest::SaveScreenshotIfAsked(L"editor-zoom-100");
    const POINT at = editor_->ScreenPointOf(200, 125);
    fwtest::MoveMouse(at.x, at.y);
    for (int i = 0; i < 6; ++i) fwtest::Wheel(WHEEL_DELTA, true);  // 150 … 800 %
    ASSERT_TRUE(fwtest::WaitFor([&] { return ShownZoom() == L"800 %"; }));
    EXPECT_TRUE(fwtest::WaitFor([&] { return bars() == (WS_HSCROLL | WS_VSCROLL); }));
    fwtest::SaveScreenshotIfAsked(L"editor-zoom-800");

    // Space held: the left button drags the picture 80 screen pixels left,
    // ten picture pixels at 800 %, and draws nothing.
    fwtest::PressKeys({'L'});
    ASSERT_TRUE(editor_->Choose(fw::EditorWidthId, 0));  // 线宽 1
    fwtest::MoveMouse(at.x, at.y);
    fwtest::KeyDown(VK_SPACE);
    fwtest::Drag(at.x, at.y, at.x - 80, at.y);
    fwtest::KeyUp(VK_SPACE);
    // A line over two picture pixels, from where the pointer was at first.
    fwtest::Drag(at.x + 2, at.y + 2, at.x + 18, at.y + 2);

    fwtest::PressKeys({VK_CONTROL, '0'});  // fitted: no bars
    EXPECT_TRUE(fwtest::WaitFor([&] { return bars() == 0; }));
    fwtest::SaveScreenshotIfAsked(L"editor-zoom-fit");
    fwtest::PressKeys({VK_RETURN});
    const std::vector<std::wstring> shots = app_.WaitForShots(1);
    ASSERT_EQ(shots.size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app_.ShotsFolder() + L"\\" + shots[0]);
    ASSERT_EQ(png.hr, S_OK);
    for (const int x : {210, 211, 212}) EXPECT_EQ(fwtest::PixelOf(png, x, 125), kRed) << x;
    for (const POINT p : {POINT{200, 125}, POINT{209, 125}, POINT{213, 125}, POINT{211, 126}, POINT{190, 125}}) {
        EXPECT_EQ(fwtest::PixelOf(png, p.x, p.y), CaptureAt(p.x, p.y)) << p.x << "," << p.y;
    }
}

// The blur tool: a box dragged with U is blurred exactly as the blur of the
// capture under it, and nothing outside it changes.
TEST_F(EditorE2E, ABlurBoxIsTheCapturesBlurInsideAndTheCaptureOutside) {
    OpenEditor();
    fwtest::PressKeys({'U'});
    ASSERT_TRUE(editor_->Choose(fw::EditorWidthId, 3));  // 线宽 12: the largest radius
    const RECT box = {60, 40, 260, 190};
    editor_->DragImage(box.left, box.top, box.right, box.bottom);
    const fwtest::DecodedPng png = SaveAndDecode();
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.width, UINT(kWidth));

    fw::ImagePtr expected = fw::CreateImage(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t pixel = CaptureAt(x, y);
            std::memcpy(expected->Row(y) + size_t(x) * 4, &pixel, 4);
        }
    }
    fw::BlurPixels(expected->pixels.data(), expected->Stride(), box, fw::BlurRadius(12));
    size_t wrong = 0, changed = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            wrong += fwtest::PixelOf(png, x, y) != expected->PixelAt(x, y);
            changed += fwtest::PixelOf(png, x, y) != CaptureAt(x, y);
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(changed, 1000u);  // the pattern under it really was smoothed
}

}  // namespace
