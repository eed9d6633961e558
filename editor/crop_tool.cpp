/*
 * Lets the user draw, move or resize a box on the picture, then cuts the picture down to it. A
 * press records the box as it was and settles what the drag does; following and finishing the drag
 * compute the box afresh from that record. The editor's CropState carries everything between
 * calls: dragging while the mouse is held, pending once a box waits to be applied, and revision to
 * tie the box to the document it was made on. Painting reads this state and changes none of it.
 */
#include "editor/crop_tool.h"

#include <algorithm>

#include "app/app.h"
#include "app/unique_handle.h"
#include "capture/dib_surface.h"
#include "editor/annotation_document.h"
#include "editor/editor_geometry.h"
#include "editor/editor_view.h"
#include "editor/editor_window.h"
#include "editor/editor_zoom.h"
#include "editor/handle_painting.h"
#include "editor/mark_editing.h"

namespace fw {
namespace {

constexpr BYTE kDimAlpha = 120;  // of 255: how much the part cut away darkens

bool BoxEmpty(const RECT& box) { return box.left >= box.right || box.top >= box.bottom; }

bool InsideBox(const RECT& box, POINT p) {
    return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

// Each edge is clamped on its own, so a box wholly off the picture comes out empty, not moved back
// onto it.
RECT OnPicture(const RECT& box, int32_t width, int32_t height) {
    return {std::clamp<LONG>(box.left, 0, width), std::clamp<LONG>(box.top, 0, height),
            std::clamp<LONG>(box.right, 0, width), std::clamp<LONG>(box.bottom, 0, height)};
}

// The box the drag makes of the one at the press.
RECT DraggedBox(const CropState& crop, POINT p, int32_t width, int32_t height) {
    // Every case starts from the press (from, before), never from the last crop.box, so limits hit
    // on the way don't add up and dragging back undoes them.
    if (crop.drawing) return CropDragBox(crop.from, p);
    if (crop.handle != HandleNone) return OnPicture(ResizedBox(crop.before, crop.handle, p), width, height);
    return MovedCropBox(crop.before, p.x - crop.from.x, p.y - crop.from.y, width, height);
}

// The box as it was before the press.
void RestoreBox(CropState& crop) {
    crop.box = crop.before;
    crop.pending = crop.pendingBefore;
}

void EndDrag(CropState& crop, HWND window, bool restore) {
    // The flag is cleared and the box put back before the capture goes, so a DropCropDrag arriving
    // during the release finds no drag and returns at once.
    const bool held = crop.dragging;
    crop.dragging = false;
    if (restore) RestoreBox(crop);
    ReleaseEditorCapture(window, held);
}

// Dims r (client pixels) by blending black over it.
void Dim(HDC dc, const RECT& r, HDC black) {
    if (BoxEmpty(r)) return;
    // Format 0 ignores alpha in the source pixel, and the constant alpha leaves 135/255 of what is
    // there: a channel of 200 becomes about 106.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, kDimAlpha, 0};
    GdiAlphaBlend(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, black, 0, 0, 1, 1, blend);
}

RECT Intersection(const RECT& a, const RECT& b) {
    RECT r;
    if (!IntersectRect(&r, &a, &b)) return {0, 0, 0, 0};
    return r;
}

}  // namespace

// Works for a drag in any direction: from (10, 20) to (4, 50) gives {4, 20, 10, 50}, 6 wide and 30
// high. Equal points give an empty box.
RECT CropDragBox(POINT from, POINT to) {
    return {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
}

RECT MovedCropBox(const RECT& box, int32_t dx, int32_t dy, int32_t width, int32_t height) {
    // A box larger than the picture cannot move along that axis.
    dx = std::max<int32_t>(std::min<int32_t>(dx, width - box.right), -box.left);
    // The step is limited, not the edges, so the box keeps its size. With top 30, bottom 80 and
    // height 100, a dy of 40 becomes 20 and a dy of -50 becomes -30.
    dy = std::max<int32_t>(std::min<int32_t>(dy, height - box.bottom), -box.top);
    if (box.right - box.left > width) dx = 0;
    if (box.bottom - box.top > height) dy = 0;
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

// The revision check hides a box whose coordinates belong to an earlier state of the picture, even
// while pending is still set.
bool CropShown(const EditorState& editor) {
    const CropState& crop = editor.editing.crop;
    return editor.document && (crop.pending || crop.dragging) && crop.revision == editor.document->revision &&
           !BoxEmpty(crop.box);
}

void PressCrop(App& app, HWND window, POINT p) {
    EditorState& editor = app.editor;
    CropState& crop = editor.editing.crop;
    if (crop.dragging) return;
    // A box from another revision stops counting before pendingBefore is taken, so this press
    // draws a new one instead of grabbing an invisible handle.
    if (crop.revision != editor.document->revision) crop.pending = false;
    crop.before = crop.box;
    crop.pendingBefore = crop.pending;
    crop.from = p;
    crop.handle = HandleNone;
    crop.drawing = !crop.pending;
    if (crop.pending) {
        crop.handle = HandleAt(BoxHandles(crop.box), p, HandleTolerance(app, window));
        // Handles win over the inside of the box; a press on neither starts a new box, and one
        // inside leaves drawing false and no handle, which means a move.
        crop.drawing = crop.handle == HandleNone && !InsideBox(crop.box, p);
    }
    if (crop.drawing) crop.box = {p.x, p.y, p.x, p.y};
    crop.revision = editor.document->revision;
    SetFocus(window);
    SetCapture(window);
    // Without the capture the release could go to another window and the drag would never end, so
    // none is started and the box goes back.
    crop.dragging = GetCapture() == window;
    if (!crop.dragging) RestoreBox(crop);
    RepaintEditor(window);
}

bool FollowCrop(App& app, HWND window, POINT p) {
    CropState& crop = app.editor.editing.crop;
    if (!crop.dragging) return false;
    const Image& picture = *app.editor.document->current;
    crop.box = DraggedBox(crop, p, picture.width, picture.height);
    RepaintEditor(window);
    return true;
}

bool FinishCrop(App& app, HWND window, POINT p) {
    CropState& crop = app.editor.editing.crop;
    if (!crop.dragging) return false;
    const Image& picture = *app.editor.document->current;
    crop.box = DraggedBox(crop, p, picture.width, picture.height);
    // A click, or a drag without width or height, keeps the box there was.
    EndDrag(crop, window, BoxEmpty(crop.box));
    if (!BoxEmpty(crop.box)) crop.pending = true;
    RepaintEditor(window);
    return true;
}

bool CropDoubleClick(App& app, HWND window, POINT p) {
    const CropState& crop = app.editor.editing.crop;
    if (crop.dragging || !crop.pending || !CropShown(app.editor) || !InsideBox(crop.box, p)) return false;
    return ApplyShownCrop(app, window);
}

bool ApplyShownCrop(App& app, HWND window) {
    EditorState& editor = app.editor;
    CropState& crop = editor.editing.crop;
    // True also tells the caller that the request was dealt with.
    if (crop.dragging) return true;  // the box is still being drawn: Enter waits for it
    if (!crop.pending || !CropShown(editor)) return false;
    // The shown copy is made again for the new picture anyway.
    editor.view.Reset();
    // Pending falls only after this returns, so if it throws, the box is still there to apply
    // again.
    CropPicture(*editor.document, crop.box);
    crop.pending = false;
    // The view starts over on the new picture, as when the editor opened on it.
    editor.viewport = EditorView();
    ShowEditorZoom(app, window);
    RepaintEditor(window);
    return true;
}

// Works in two steps: during a drag only the drag is undone, and a box pending before it stays
// until the next call. The result is false when nothing visible was cancelled, though a stale
// pending flag is still cleared.
bool CancelCrop(App& app, HWND window) {
    EditorState& editor = app.editor;
    CropState& crop = editor.editing.crop;
    if (crop.dragging) {
        EndDrag(crop, window, true);
        RepaintEditor(window);
        return true;
    }
    const bool shown = CropShown(editor);
    crop.pending = false;
    if (shown) RepaintEditor(window);
    return shown;
}

void DropCropDrag(App& app, HWND window) {
    CropState& crop = app.editor.editing.crop;
    if (!crop.dragging) return;
    EndDrag(crop, window, true);
    RepaintEditor(window);
}

void CropToolChanged(App& app, HWND window, int tool) {
    CropState& crop = app.editor.editing.crop;
    if (tool == ToolCrop || (!crop.pending && !crop.dragging)) return;
    // The box needn't be restored, since clearing pending hides it anyway.
    EndDrag(crop, window, false);
    crop.pending = false;
    RepaintEditor(window);
}

void PaintCrop(const EditorState& editor, HDC dc, const RECT& rect, const RECT& clip, int dpi) {
    if (!CropShown(editor)) return;
    const Image& picture = *editor.document->current;
    const RECT box = editor.editing.crop.box;
    const POINT topLeft = ImageToClient(rect, picture.width, picture.height, {box.left, box.top});
    const POINT bottomRight = ImageToClient(rect, picture.width, picture.height, {box.right, box.bottom});
    try {
        DibSurface black;
        black.create(1, 1);
        black.bits()[0] = black.bits()[1] = black.bits()[2] = black.bits()[3] = 0;
        // The strips above and below take the full width, those at the sides only the box's
        // height. They must not overlap, or the shared part would be dimmed twice.
        const RECT outside[] = {
            {rect.left, rect.top, rect.right, topLeft.y},
            {rect.left, bottomRight.y, rect.right, rect.bottom},
            {rect.left, topLeft.y, topLeft.x, bottomRight.y},
            {bottomRight.x, topLeft.y, rect.right, bottomRight.y},
        };
        for (const RECT& part : outside) Dim(dc, Intersection(part, clip), black.dc());
    } catch (...) {
        // Without the dimming the frame still shows the box.
    }
    // Just outside the pixels that stay.
    PaintDashedFrame(dc, clip, {topLeft.x - 1, topLeft.y - 1, bottomRight.x + 1, bottomRight.y + 1});
    // Drawn last so that the frame doesn't cross them, and from the same BoxHandles that PressCrop
    // tests, so what is seen is what can be grabbed.
    PaintHandles(dc, BoxHandles(box), rect, picture.width, picture.height, clip, dpi);
}

}  // namespace fw
