#include "editor/editor_geometry.h"

#include <algorithm>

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
    area.right = std::max<LONG>(client.right - layout.margin, layout.margin + 1);
    area.bottom = client.bottom - layout.margin;
    if (area.bottom <= layout.top) area.bottom = layout.top + 1;
    return area;
}

RECT EditorImageRect(const RECT& client, int32_t imageWidth, int32_t imageHeight, int dpi) {
    const ImageLayout layout = LayoutFor(dpi);
    const RECT area = EditorImageArea(client, dpi);
    if (imageWidth <= 0 || imageHeight <= 0) return area;
    // Fitted when larger than the area, at 100 % otherwise: a small capture
    // blown up shows blurred pixels that are not in it.
    const double scale = std::min({1.0, double(area.right - layout.margin) / imageWidth,
                                   double(area.bottom - layout.top) / imageHeight});
    const LONG width = std::max<LONG>(static_cast<LONG>(imageWidth * scale), 1);
    const LONG height = std::max<LONG>(static_cast<LONG>(imageHeight * scale), 1);
    const LONG left = (area.right - width - layout.margin) / 2 + layout.margin;
    const LONG top = (area.bottom - layout.top - height) / 2 + layout.top;
    return {left, top, left + width, top + height};
}

bool InsideImageRect(const RECT& rect, POINT client) {
    return client.x >= rect.left && client.x < rect.right && client.y >= rect.top && client.y < rect.bottom;
}

POINT ClientToImage(const RECT& rect, int32_t imageWidth, int32_t imageHeight, POINT client) {
    const LONG x = MulDiv(client.x - rect.left, imageWidth, rect.right - rect.left);
    const LONG y = MulDiv(client.y - rect.top, imageHeight, rect.bottom - rect.top);
    return {std::clamp<LONG>(x, 0, imageWidth), std::clamp<LONG>(y, 0, imageHeight)};
}

POINT ImageToClient(const RECT& rect, int32_t imageWidth, int32_t imageHeight, POINT image) {
    return {rect.left + MulDiv(image.x, rect.right - rect.left, imageWidth),
            rect.top + MulDiv(image.y, rect.bottom - rect.top, imageHeight)};
}

POINT MessagePoint(LPARAM lParam) {
    return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

}  // namespace fw
