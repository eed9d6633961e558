// A selected mark changed in place and the crop tool, in the real program
// with the real mouse and keyboard: a corner handle dragged, a colour
// chosen for the selected mark, arrow keys, and a crop box drawn, adjusted
// and applied; each checked in the saved file pixel by pixel.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_window.h"
#include "editor_driving.h"
#include "editor_session.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "settings_driving.h"
#include "test_support.h"
#include "wic_png_reader.h"

namespace {

using fwtest::EditorWindowView;
using fwtest::FernwickInstance;

constexpr RECT kRegion = fwtest::kEditorRegion;
constexpr int kWidth = kRegion.right - kRegion.left;
constexpr int kHeight = kRegion.bottom - kRegion.top;

constexpr uint32_t kRed = 0xFFEB2D2Du;
constexpr uint32_t kBlue = 0xFF1E64F0u;

class EditorHandlesE2E : public fwtest::EditorSession {
protected:
    // Ctrl+wheel notches over picture pixel (x, y), a look, and back to 100 %.
    void LookZoomedAt(int x, int y, int notches, const wchar_t* shot) {
        const POINT at = editor_->ScreenPointOf(x, y);
        fwtest::MoveMouse(at.x, at.y);
        for (int i = 0; i < notches; ++i) fwtest::Wheel(WHEEL_DELTA, true);
        fwtest::WaitFor([&] { return ShownZoom() != L"100 %"; });
        fwtest::SaveScreenshotIfAsked(shot);
        fwtest::PressKeys({VK_CONTROL, '1'});
        ASSERT_TRUE(fwtest::WaitFor(
            [&] { return ShownZoom() == L"100 %"; }));
    }

    // The select tool, and a click on a mark at picture pixel (x, y).
    void SelectMarkAt(int x, int y) {
        ASSERT_TRUE(ChooseToolByKey('V', 10));
        fwtest::ClickAt(editor_->ScreenPointOf(x, y));
    }

};

// A corner handle drags the box larger, a handle dragged past the opposite
// corner flips it, and Esc in the middle of a handle drag puts the box back.
TEST_F(EditorHandlesE2E, HandlesResizeAndFlipASelectedBox) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    SelectMarkAt(90, 60);
    fwtest::SaveScreenshotIfAsked(L"editor-handles-100");
    LookZoomedAt(140, 90, 6, L"editor-handles-800");
    editor_->DragImage(140, 90, 200, 150);  // the bottom-right handle

    // Esc while the top-left handle is held: nothing changes.
    const POINT corner = editor_->ScreenPointOf(40, 30);
    const POINT away = editor_->ScreenPointOf(10, 10);
    fwtest::MoveMouse(corner.x, corner.y);
    fwtest::LeftDown();
    fwtest::MoveMouse((corner.x + away.x) / 2, (corner.y + away.y) / 2);
    fwtest::MoveMouse(away.x, away.y);
    fwtest::SaveScreenshotIfAsked(L"editor-handle-drag");
    fwtest::PressKeys({VK_ESCAPE});
    fwtest::LeftUp();
    ASSERT_TRUE(editor_->Exists());

    // The top-left handle past the bottom-right corner: the box turns over it.
    editor_->DragImage(40, 30, 250, 180);
    fwtest::PressKeys({VK_CONTROL, 'Z'});  // one step back: the enlarged box
    fwtest::PressKeys({VK_CONTROL, 'Y'});
    const fwtest::DecodedPng png = SaveByEnter();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {200, 150, 250, 180}, kRed), 0u);
}

// A line's end handle moves that end only.
TEST_F(EditorHandlesE2E, ALineEndHandleMovesThatEnd) {
    OpenEditor();
    fwtest::PressKeys({'L'});
    ASSERT_TRUE(editor_->Choose(fw::EditorWidthId, 0));  // 线宽 1
    editor_->DragImage(50, 100, 150, 100);
    SelectMarkAt(100, 100);
    editor_->DragImage(150, 100, 150, 200);  // the end: now from (50, 100) to (150, 200)
    const fwtest::DecodedPng png = SaveByEnter();
    ASSERT_EQ(png.hr, S_OK);
    for (const POINT p : {POINT{50, 100}, POINT{100, 150}, POINT{149, 199}}) {
        EXPECT_EQ(fwtest::PixelOf(png, p.x, p.y), kRed) << p.x << "," << p.y;
    }
    EXPECT_EQ(fwtest::PixelOf(png, 140, 100), CaptureAt(140, 100));  // the old end is gone
}

// A colour chosen while a mark is selected recolours it in one step, and
// the marks drawn next take it too; a width chosen recolours nothing.
TEST_F(EditorHandlesE2E, AColourChosenForASelectedMarkRecoloursIt) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    SelectMarkAt(90, 60);
    ASSERT_TRUE(editor_->Choose(fw::EditorColorId, 1));  // 蓝色
    ASSERT_TRUE(editor_->Choose(fw::EditorWidthId, 3));  // a solid box has no width: no step
    fwtest::PressKeys({VK_CONTROL, 'Z'});                // the recolouring undone ...
    fwtest::PressKeys({VK_CONTROL, 'Y'});                // ... and done again
    fwtest::PressKeys({'B'});
    editor_->DragImage(200, 120, 260, 170);
    const fwtest::DecodedPng png = SaveByEnter();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {RECT{40, 30, 140, 90}, RECT{200, 120, 260, 170}}, kBlue), 0u);
}

// Three arrow presses and a Shift+arrow are one history step; arrow keys
// reach the selected mark also while a closed chooser has the focus.
TEST_F(EditorHandlesE2E, ArrowKeysNudgeTheSelectedMarkAsOneStep) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(40, 30, 140, 90);
    SelectMarkAt(90, 60);
    for (int i = 0; i < 3; ++i) fwtest::PressKeys({VK_RIGHT});
    fwtest::PressKeys({VK_SHIFT, VK_DOWN});
    fwtest::PressKeys({VK_CONTROL, 'Z'});  // all four undone at once: the box is back at its place
    fwtest::PressKeys({VK_CONTROL, 'Y'});

    const HWND colours = GetDlgItem(editor_->window(), fw::EditorColorId);
    editor_->Click(fw::EditorColorId);
    ASSERT_TRUE(fwtest::WaitFor([&] { return SendMessageW(colours, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    fwtest::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(fwtest::WaitFor([&] { return SendMessageW(colours, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    ASSERT_EQ(editor_->Focus(), colours);
    fwtest::PressKeys({VK_LEFT});
    fwtest::PressKeys({VK_UP});
    EXPECT_EQ(editor_->Selection(fw::EditorColorId), 0);
    ASSERT_TRUE(editor_->Exists());

    const fwtest::DecodedPng png = SaveByEnter();
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(Mismatches(png, {42, 39, 142, 99}, kRed), 0u);
}

// A crop box drawn, its corner handle dragged, then Enter: the picture is
// that part, with the mark at its place on it. Undo gives the whole picture
// back and redo crops again; Enter then saves the cropped picture.
TEST_F(EditorHandlesE2E, ACropBoxAdjustedByItsHandleAndAppliedByEnter) {
    OpenEditor();
    fwtest::PressKeys({'B'});
    editor_->DragImage(100, 80, 140, 120);
    ASSERT_TRUE(ChooseToolByKey('C', 11));
    editor_->DragImage(50, 40, 240, 170);
    fwtest::SaveScreenshotIfAsked(L"editor-crop-pending-100");
    LookZoomedAt(240, 170, 3, L"editor-crop-pending-300");
    LookZoomedAt(50, 40, 6, L"editor-crop-pending-800");
    editor_->DragImage(240, 170, 260, 200);  // the bottom-right handle
    fwtest::PressKeys({VK_RETURN});          // applies the box, saves nothing
    ASSERT_TRUE(fwtest::WaitFor([&] {
        const RECT shown = EditorWindowView(app_.id(), 210, 160).ImageRectOnScreen();
        return shown.right - shown.left == 210 && shown.bottom - shown.top == 160;
    }));
    EXPECT_TRUE(app_.WaitForShots(1, 300).empty());
    fwtest::SaveScreenshotIfAsked(L"editor-cropped");

    fwtest::PressKeys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(fwtest::WaitFor([&] {
        const RECT shown = EditorWindowView(app_.id(), kWidth, kHeight).ImageRectOnScreen();
        return shown.right - shown.left == kWidth;
    }));
    fwtest::PressKeys({VK_CONTROL, 'Y'});
    const fwtest::DecodedPng png = SaveByEnter();
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.width, 210u);
    ASSERT_EQ(png.height, 160u);
    EXPECT_EQ(Mismatches(png, {50, 40, 90, 80}, kRed, 50, 40), 0u);
}

// A double-click inside the box applies it; marks drawn afterwards live on
// the cropped picture.
TEST_F(EditorHandlesE2E, ADoubleClickInsideTheCropBoxAppliesIt) {
    OpenEditor();
    fwtest::PressKeys({'C'});
    editor_->DragImage(100, 50, 300, 200);
    editor_->DragImage(200, 120, 180, 110);  // a drag inside moves the box by (-20, -10)
    const POINT inside = editor_->ScreenPointOf(150, 100);
    fwtest::ClickAt(inside);
    fwtest::ClickAt(inside);
    const EditorWindowView cropped(app_.id(), 200, 150);
    ASSERT_TRUE(fwtest::WaitFor([&] { return cropped.ImageRectOnScreen().right - cropped.ImageRectOnScreen().left == 200; }));
    fwtest::PressKeys({'B'});
    cropped.DragImage(10, 10, 30, 20);
    const fwtest::DecodedPng png = SaveByEnter();
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.width, 200u);
    ASSERT_EQ(png.height, 150u);
    EXPECT_EQ(Mismatches(png, {10, 10, 30, 20}, kRed, 80, 40), 0u);
}

// Esc drops the waiting box, and a second Esc closes as before (nothing
// was drawn: without a question).
TEST_F(EditorHandlesE2E, EscDropsTheCropBoxAndASecondEscCloses) {
    OpenEditor();
    fwtest::PressKeys({'C'});
    editor_->DragImage(50, 40, 240, 170);
    fwtest::SaveScreenshotIfAsked(L"editor-crop-before-esc");
    fwtest::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return !GetUpdateRect(editor_->window(), nullptr, FALSE); }));
    ASSERT_TRUE(editor_->Exists());
    fwtest::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return !editor_->Exists(); }));
}

// An undone crop gives the whole picture to the outputs; a box dropped with
// Esc crops nothing, and Enter saves.
TEST_F(EditorHandlesE2E, AnUndoneCropSavesTheWholePicture) {
    OpenEditor();
    fwtest::PressKeys({'C'});
    editor_->DragImage(50, 40, 240, 170);
    fwtest::PressKeys({VK_RETURN});
    ASSERT_TRUE(fwtest::WaitFor([&] {
        const RECT shown = EditorWindowView(app_.id(), 190, 130).ImageRectOnScreen();
        return shown.right - shown.left == 190;
    }));
    fwtest::PressKeys({VK_CONTROL, 'Z'});
    ASSERT_TRUE(fwtest::WaitFor([&] {
        const RECT shown = EditorWindowView(app_.id(), kWidth, kHeight).ImageRectOnScreen();
        return shown.right - shown.left == kWidth;
    }));
    editor_->DragImage(60, 60, 200, 200);
    fwtest::PressKeys({VK_ESCAPE});
    const fwtest::DecodedPng png = SaveByEnter();
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.width, UINT(kWidth));
    ASSERT_EQ(png.height, UINT(kHeight));
    EXPECT_EQ(Mismatches(png, {0, 0, 0, 0}, 0), 0u);
}

}  // namespace
