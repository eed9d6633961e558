/*
 * Draws frames and handles straight onto a device context, and shows a mark during a resize by
 * redrawing just a part of the picture around it. PaintDashedFrame and PaintHandles share
 * OutlineDrawing, which sets clip, pen and brush for as long as it lives. PaintResizedMarkOver
 * works on pixels instead: it copies a part of the picture, renders the mark into it and stretches
 * the result to its place on the screen.
 */
#include "editor/handle_painting.h"

#include <algorithm>
#include <cstring>

#include "app/unique_handle.h"
#include "editor/annotation_history.h"
#include "editor/annotation_rendering.h"
#include "editor/editor_geometry.h"
#include "editor/scaled_picture.h"
#include "ui/dpi_math.h"

namespace fw {

namespace {

constexpr LONG kPartStep = 128;  // picture pixels the redrawn part grows by

// For positive values: with a step of 128, 1 and 128 give 128, and 129 gives 256. The callers pass
// at least 1, so the part is never empty through rounding.
LONG RoundUp(LONG value, LONG step) { return (value + step - 1) / step * step; }

// A pen of the outline colour and a stock brush in dc, drawing clipped to
// clip; the DC is as it was again when this goes, before the pen is deleted.
class OutlineDrawing {
public:
    OutlineDrawing(HDC dc, const RECT& clip, int penStyle, int stockBrush)
        : dc_(dc), pen_(CreatePen(penStyle, 1, kEditorOutlineColor)), saved_(pen_ ? SaveDC(dc) : 0) {
        // Without a pen nothing was saved and the DC stays untouched; callers learn of it through
        // operator bool.
        if (!pen_) return;
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        SelectObject(dc, pen_.get());
        SelectObject(dc, GetStockObject(stockBrush));
    }
    ~OutlineDrawing() {
        if (saved_) RestoreDC(dc_, saved_);
    }
    OutlineDrawing(const OutlineDrawing&) = delete;
    OutlineDrawing& operator=(const OutlineDrawing&) = delete;
    explicit operator bool() const { return pen_.get() != nullptr; }

private:
    HDC dc_;
    // Must stay declared before saved_, whose initialiser reads it: members are initialised in the
    // order of declaration.
    UniqueGdiObject pen_;
    int saved_;
};

}  // namespace

void PaintResizedMarkOver(HDC dc, const RECT& rect, const Image& under, const Annotation& mark) {
    const RECT bounds = AnnotationBounds(mark);
    RECT part = {std::max<LONG>(bounds.left, 0), std::max<LONG>(bounds.top, 0), 0, 0};
    if (part.left >= under.width || part.top >= under.height) return;
    // A mark from x 50 to 190 is 140 wide, which rounds up to 256, so the part ends at 306 or at
    // the picture's edge if that comes first. Its size stays the same until the mark outgrows 256.
    part.right = std::min<LONG>(part.left + RoundUp(std::max<LONG>(bounds.right - part.left, 1), kPartStep), under.width);
    part.bottom =
        std::min<LONG>(part.top + RoundUp(std::max<LONG>(bounds.bottom - part.top, 1), kPartStep), under.height);
    if (part.right <= part.left || part.bottom <= part.top) return;
    const int32_t width = part.right - part.left;
    const int32_t height = part.bottom - part.top;
    ImagePtr copy = CreateImage(width, height);
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(copy->Row(y), under.Row(part.top + y) + size_t(part.left) * 4, size_t(width) * 4);
    }
    // The copy has its own origin, so the mark is shifted along: in a part that starts at x 100, a
    // point at 110 is drawn at 10.
    const ImagePtr drawn = RenderMarks(*copy, {PlacedMark{1, MovedAnnotation(mark, -part.left, -part.top)}});
    // Both corners are mapped through the whole picture's rectangle, so that the part lines up
    // with the picture around it at every zoom.
    const POINT topLeft = ImageToClient(rect, under.width, under.height, {part.left, part.top});
    const POINT bottomRight = ImageToClient(rect, under.width, under.height, {part.right, part.bottom});
    StretchImage(dc, *drawn, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void PaintDashedFrame(HDC dc, const RECT& clip, const RECT& frame) {
    const OutlineDrawing drawing(dc, clip, PS_DASH, NULL_BRUSH);
    if (!drawing) return;
    // In opaque mode GDI fills the gaps between the dashes with the background colour, which keeps
    // the frame visible on pictures of any colour. Both settings go back with the saved DC state.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
}

// At 96 DPI this is 3, which makes a square of 7 pixels: three on each side of the centre one.
int HandleHalfSize(int dpi) { return ScaleDesignValue(3, dpi); }

LPCWSTR HandleCursorName(MarkHandle handle) {
    switch (handle) {
        case HandleTopLeft:
        case HandleBottomRight: return IDC_SIZENWSE;
        case HandleTopRight:
        case HandleBottomLeft: return IDC_SIZENESW;
        case HandleTop:
        case HandleBottom: return IDC_SIZENS;
        case HandleLeft:
        case HandleRight: return IDC_SIZEWE;
        case HandleStart:
        case HandleEnd: return IDC_SIZEALL;
        default: return IDC_ARROW;
    }
}

void PaintHandles(HDC dc, const std::vector<HandlePoint>& handles, const RECT& rect, int32_t width, int32_t height,
                  const RECT& clip, int dpi) {
    if (handles.empty() || width <= 0 || height <= 0) return;
    // White squares in the selection's blue: seen on dark and light pictures alike.
    const OutlineDrawing drawing(dc, clip, PS_SOLID, WHITE_BRUSH);
    if (!drawing) return;
    const int half = HandleHalfSize(dpi);
    for (const HandlePoint& h : handles) {
        const POINT c = ImageToClient(rect, width, height, h.at);
        // Rectangle leaves out the right and bottom edge, hence the + 1: with half 3 and a centre
        // at 100 it covers 97 to 103.
        Rectangle(dc, c.x - half, c.y - half, c.x + half + 1, c.y + half + 1);
    }
}

}  // namespace fw
