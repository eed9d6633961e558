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

LONG RoundUp(LONG value, LONG step) { return (value + step - 1) / step * step; }

}  // namespace

void PaintResizedMarkOver(HDC dc, const RECT& rect, const Image& under, const Annotation& mark) {
    const RECT bounds = AnnotationBounds(mark);
    RECT part = {std::max<LONG>(bounds.left, 0), std::max<LONG>(bounds.top, 0), 0, 0};
    if (part.left >= under.width || part.top >= under.height) return;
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
    const ImagePtr drawn = RenderMarks(*copy, {PlacedMark{1, MovedAnnotation(mark, -part.left, -part.top)}});
    const POINT topLeft = ImageToClient(rect, under.width, under.height, {part.left, part.top});
    const POINT bottomRight = ImageToClient(rect, under.width, under.height, {part.right, part.bottom});
    StretchImage(dc, *drawn, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void PaintDashedFrame(HDC dc, const RECT& clip, const RECT& frame) {
    UniqueGdiObject pen(CreatePen(PS_DASH, 1, kEditorOutlineColor));
    if (!pen) return;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    ScopedSelect selectedPen(dc, pen.get());
    ScopedSelect selectedBrush(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    RestoreDC(dc, saved);
}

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
    UniqueGdiObject pen(CreatePen(PS_SOLID, 1, kEditorOutlineColor));
    if (!pen) return;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    {
        ScopedSelect selectedPen(dc, pen.get());
        // White squares in the selection's blue: seen on dark and light pictures alike.
        ScopedSelect selectedBrush(dc, GetStockObject(WHITE_BRUSH));
        const int half = HandleHalfSize(dpi);
        for (const HandlePoint& h : handles) {
            const POINT c = ImageToClient(rect, width, height, h.at);
            Rectangle(dc, c.x - half, c.y - half, c.x + half + 1, c.y + half + 1);
        }
    }
    RestoreDC(dc, saved);
}

}  // namespace fw
