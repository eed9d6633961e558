/*
 * Scales design sizes to the DPI to lay out the editor window and the area left for the picture,
 * and leaves the fitting and the client-to-picture mapping to the view functions. EditorImageRect
 * passes a default EditorView, so it gives the unscrolled opening placement, not that of a zoomed
 * view. The mapping functions keep no state: their result fits only the rectangle they are given.
 */
#include "editor/editor_geometry.h"

#include <algorithm>

#include "editor/editor_view.h"
#include "ui/dpi_math.h"

namespace fw {
namespace {

// Design units (96 DPI).
constexpr int kMargin = 12;
constexpr int kStripBottom = 112;  // below the choosers, buttons and hint
constexpr int kWidth = 920;
constexpr int kHeight = 700;
constexpr LONG kWorkBorder = 10;  // physical pixels kept free around the window

struct ImageLayout {
    LONG margin;
    LONG top;
};

ImageLayout LayoutFor(int dpi) {
    dpi = ClampLayoutDpi(dpi);
    return {ScaleDesignValue(kMargin, dpi), ScaleDesignValue(kStripBottom, dpi)};
}

}  // namespace

RECT EditorWindowRect(const RECT& work, int dpi) {
    dpi = ClampLayoutDpi(dpi);
    const LONG width = std::min<LONG>(work.right - work.left - 2 * kWorkBorder, ScaleDesignValue(kWidth, dpi));
    const LONG height = std::min<LONG>(work.bottom - work.top - 2 * kWorkBorder, ScaleDesignValue(kHeight, dpi));
    // Centred on the work area: the picture is looked at, not tucked in a corner.
    const LONG left = work.left + (work.right - work.left - width) / 2;
    const LONG top = work.top + (work.bottom - work.top - height) / 2;
    return {left, top, left + width, top + height};
}

RECT EditorImageArea(const RECT& client, int dpi) {
    const ImageLayout layout = LayoutFor(dpi);
    RECT area;
    area.left = layout.margin;
    area.top = layout.top;
    // Stays at least one pixel wide when the client is narrower than both margins, so the area is
    // never empty or inverted.
    area.right = std::max<LONG>(client.right - layout.margin, layout.margin + 1);
    area.bottom = client.bottom - layout.margin;
    if (area.bottom <= layout.top) area.bottom = layout.top + 1;
    return area;
}

RECT EditorImageRect(const RECT& client, int32_t imageWidth, int32_t imageHeight, int dpi) {
    return ViewImageRect(EditorImageArea(client, dpi), imageWidth, imageHeight, EditorView());
}

bool InsideImageRect(const RECT& rect, POINT client) {
    return client.x >= rect.left && client.x < rect.right && client.y >= rect.top && client.y < rect.bottom;
}

POINT ClientToImage(const RECT& rect, int32_t imageWidth, int32_t imageHeight, POINT client) {
    return ViewClientToImage(rect, imageWidth, imageHeight, client);
}

// MulDiv rounds to nearest while ClientToImage rounds down, so a round trip can shift: with 200
// pixels shown across 100, pixel 1 lands at offset 1, which maps back to 2.
POINT ImageToClient(const RECT& rect, int32_t imageWidth, int32_t imageHeight, POINT image) {
    return {rect.left + MulDiv(image.x, rect.right - rect.left, imageWidth),
            rect.top + MulDiv(image.y, rect.bottom - rect.top, imageHeight)};
}

// Client coordinates turn negative when a captured drag goes left of or above the window; without
// the signed casts -1 would read as 65535.
POINT MessagePoint(LPARAM lParam) {
    return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

}  // namespace fw
