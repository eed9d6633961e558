#include "editor/handle_painting.h"

#include "app/unique_handle.h"
#include "editor/editor_geometry.h"
#include "ui/dpi_math.h"

namespace fw {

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
    UniqueGdiObject pen(CreatePen(PS_SOLID, 1, RGB(0, 120, 215)));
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
