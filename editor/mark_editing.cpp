/*
 * Resizes, restyles and nudges the selected mark, and passes pointer events on to the crop tool
 * when no handle is dragged. A resize starts in PressSelectedHandle, which keeps the original mark
 * and a picture without it; FollowMarkEditing only updates the preview, and FinishMarkEditing
 * writes the outcome to the document. Cancelling or losing the capture therefore has nothing to
 * undo there. Every change to the document is preceded by editor.view.Reset() and followed by a
 * repaint.
 */
#include "editor/mark_editing.h"

#include <vector>

#include "app/app.h"
#include "editor/annotation_document.h"
#include "editor/annotation_rendering.h"
#include "editor/editor_geometry.h"
#include "editor/editor_window.h"
#include "editor/editor_zoom.h"
#include "editor/handle_painting.h"
#include "editor/mark_geometry.h"
#include "editor/mark_hit_test.h"
#include "ui/dpi_math.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

// The selected mark as it stands, or false when there is none in effect.
bool SelectedMark(const EditorState& editor, Annotation* mark) {
    // A selected id is not enough: its mark must also be among those in effect. *mark is written
    // only when the result is true.
    if (!editor.document || !editor.selected) return false;
    const std::vector<PlacedMark> marks = MarksInEffect(*editor.document);
    const PlacedMark* placed = FindMark(marks, editor.selected);
    if (!placed) return false;
    *mark = placed->mark;
    return true;
}

bool PointerHeld(const EditorState& editor) {
    return editor.dragging || editor.moving || editor.panning || MarkEditingBusy(editor);
}

// Whether a resized mark is worth an entry: a line or arrow keeps a length.
bool KeepsShape(const Annotation& a) {
    // A line from (5, 5) to (5, 5) is refused, while one differing in a single coordinate passes.
    if (a.tool == ToolLine || a.tool == ToolArrow) return a.x0 != a.x1 || a.y0 != a.y1;
    return true;
}

// The flag is cleared before the capture is released, because releasing it sends WM_CAPTURECHANGED
// at once; a handler that runs then must find no resize left to end.
void EndResize(EditorState& editor, HWND window) {
    MarkEditing& editing = editor.editing;
    const bool held = editing.resizing;
    editing.resizing = false;
    editing.withoutMark.reset();
    ReleaseEditorCapture(window, held);
}

}  // namespace

// Needs an open document. The screen distance is converted by the ratio of picture width to shown
// width: 4 screen pixels on a picture shown at half size come to about 8 picture pixels.
int32_t HandleTolerance(const App& app, HWND window) {
    const Image& picture = *app.editor.document->current;
    const RECT shown = EditorShownRect(app, window);
    return PictureTolerance(ScaleDesignValue(4, LayoutDpi(app, window)), picture.width, shown.right - shown.left);
}

bool PressSelectedHandle(App& app, HWND window, POINT p) {
    EditorState& editor = app.editor;
    MarkEditing& editing = editor.editing;
    Annotation mark;
    if (PointerHeld(editor) || !SelectedMark(editor, &mark)) return false;
    const MarkHandle handle = HandleAt(MarkHandles(mark), p, HandleTolerance(app, window));
    if (handle == HandleNone) return false;
    // The picture under the mark is drawn once, here; the drag only draws the mark.
    editor.view.Reset();
    editing.withoutMark = RenderWithoutMark(*editor.document, editor.selected);
    editing.original = editing.resized = mark;
    editing.handle = handle;
    SetFocus(window);
    SetCapture(window);
    // Without the capture the release could be missed, so the resize does not start and the
    // prepared picture is let go. The press still counts as used.
    editing.resizing = GetCapture() == window;
    if (!editing.resizing) editing.withoutMark.reset();
    RepaintEditor(window);
    return true;
}

bool FollowMarkEditing(App& app, HWND window, POINT p) {
    MarkEditing& editing = app.editor.editing;
    if (!editing.resizing) return FollowCrop(app, window, p);
    // Worked out from the mark at the press, not from the last preview, so that nothing adds up
    // over many moves.
    editing.resized = ResizedMark(editing.original, editing.handle, p);
    RepaintEditor(window);
    return true;
}

bool FinishMarkEditing(App& app, HWND window, POINT p) {
    EditorState& editor = app.editor;
    MarkEditing& editing = editor.editing;
    if (!editing.resizing) return FinishCrop(app, window, p);
    // The release point decides, not the last move, so the mark ends where the button was let go.
    const Annotation resized = ResizedMark(editing.original, editing.handle, p);
    EndResize(editor, window);
    // A handle pressed and released without effect, or a line shrunk to a point, leaves the
    // document as it was. EndResize clears only the flag and the picture, so editing.original can
    // still be compared here.
    if (KeepsShape(resized) && !SameAnnotation(resized, editing.original)) {
        editor.view.Reset();
        ChangeMark(*editor.document, editor.selected, resized);
    }
    RepaintEditor(window);
    return true;
}

bool CancelMarkEditing(App& app, HWND window) {
    EditorState& editor = app.editor;
    if (editor.editing.resizing) {
        EndResize(editor, window);
        RepaintEditor(window);
        return true;
    }
    return CancelCrop(app, window);
}

// Unlike CancelMarkEditing this does not stop after a resize, but lets go of a crop drag as well.
void DropMarkEditingDrag(App& app, HWND window) {
    EditorState& editor = app.editor;
    if (editor.editing.resizing) {
        EndResize(editor, window);
        RepaintEditor(window);
    }
    DropCropDrag(app, window);
}

bool MarkEditingBusy(const EditorState& editor) { return editor.editing.resizing || editor.editing.crop.dragging; }

void RestyleSelectedMark(App& app, HWND window, MarkStyle style, uint32_t value) {
    EditorState& editor = app.editor;
    Annotation mark;
    // Refused while the pointer is held: a resize writes back a mark derived from the one at the
    // press, which would lose a style chosen in between.
    if (PointerHeld(editor) || !SelectedMark(editor, &mark) || !MarkTakesStyle(mark.tool, style)) return;
    const Annotation restyled = RestyledMark(mark, style, value);
    if (SameAnnotation(restyled, mark)) return;
    editor.view.Reset();
    ChangeMark(*editor.document, editor.selected, restyled);
    RepaintEditor(window);
}

bool WantsNudgeKey(const EditorState& editor, WPARAM key, bool ctrl) {
    return IsNudgeKey(key) && !ctrl && editor.document && editor.selected && !PointerHeld(editor);
}

bool NudgeSelectedMark(App& app, HWND window, WPARAM key) {
    EditorState& editor = app.editor;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (!WantsNudgeKey(editor, key, ctrl)) return false;
    Annotation mark;
    if (!SelectedMark(editor, &mark)) return false;
    const POINT step = NudgeOffset(key, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    const Image& picture = *editor.document->current;
    // The move is shortened so that part of the mark stays on the picture. A solid box from x 98
    // to 120 on a picture 100 wide, asked to go 10 to the right, goes only 1 and keeps its first
    // column in view.
    const POINT offset = ClampMarkMove(mark, AnnotationBounds(mark), step.x, step.y, picture.width, picture.height);
    if (offset.x == 0 && offset.y == 0) return true;  // at the edge: the key is spent
    // Decided before MoveMark, against the revision that the previous nudge left. The revision
    // after the move is recorded below, so that the next arrow key can be matched with this one.
    const bool join = ContinuesSeries(editor.editing.nudges, editor.selected, editor.document->revision);
    editor.view.Reset();
    MoveMark(*editor.document, editor.selected, offset.x, offset.y, join);
    editor.editing.nudges = {editor.selected, editor.document->revision};
    RepaintEditor(window);
    return true;
}

bool SetEditingCursor(App& app, HWND window, int tool) {
    EditorState& editor = app.editor;
    if (!editor.document || PointerHeld(editor)) return false;
    POINT client;
    if (!GetCursorPos(&client) || !ScreenToClient(window, &client)) return false;
    // Presses count only on the picture where it shows.
    const RECT shown = EditorShownRect(app, window);
    // Two tests, because a zoomed picture's rectangle can reach beyond the area it is shown in.
    if (!InsideImageRect(shown, client) || !InsideImageRect(EditorPictureArea(app, window), client)) return false;
    const Image& picture = *editor.document->current;
    const POINT p = ClientToImage(shown, picture.width, picture.height, client);
    MarkHandle handle = HandleNone;
    bool insideCrop = false;
    Annotation mark;
    if (tool == ToolSelect && SelectedMark(editor, &mark)) {
        handle = HandleAt(MarkHandles(mark), p, HandleTolerance(app, window));
    } else if (tool == ToolCrop && editor.editing.crop.pending && CropShown(editor)) {
        const RECT& box = editor.editing.crop.box;
        handle = HandleAt(BoxHandles(box), p, HandleTolerance(app, window));
        // Right and bottom are exclusive: a box from 10 to 20 holds 19 but not 20.
        insideCrop = p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
    }
    if (handle == HandleNone && !insideCrop) return false;
    // A handle takes precedence over the inside of the crop box, which its tolerance can overlap.
    SetCursor(LoadCursorW(nullptr, handle != HandleNone ? HandleCursorName(handle) : IDC_SIZEALL));
    return true;
}

// Assigning a fresh value also lets go of the kept picture, the nudge series and the crop state.
// It does not release the mouse capture.
void ResetMarkEditing(MarkEditing& editing) { editing = MarkEditing(); }

}  // namespace fw
