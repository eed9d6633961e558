#include "editor/editor_geometry.h"

#include <algorithm>

namespace fw {
namespace {

constexpr LONG kMargin = 12;
constexpr LONG kStripBottom = 112;  // below the choosers, buttons and hint

}  // namespace

RECT EditorImageArea(const RECT& client) {
    RECT area;
    area.left = kMargin;
    area.top = kStripBottom;
    area.right = std::max<LONG>(client.right - kMargin, kMargin + 1);
    area.bottom = client.bottom - kMargin;
    if (area.bottom <= kStripBottom) area.bottom = kStripBottom + 1;
    return area;
}

RECT EditorImageRect(const RECT& client, int32_t imageWidth, int32_t imageHeight) {
    const RECT area = EditorImageArea(client);
    if (imageWidth <= 0 || imageHeight <= 0) return area;
    const double scale = std::min(double(area.right - kMargin) / imageWidth, double(area.bottom - kStripBottom) / imageHeight);
    const LONG width = std::max<LONG>(static_cast<LONG>(imageWidth * scale), 1);
    const LONG height = std::max<LONG>(static_cast<LONG>(imageHeight * scale), 1);
    const LONG left = (area.right - width - kMargin) / 2 + kMargin;
    const LONG top = (area.bottom - kStripBottom - height) / 2 + kStripBottom;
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
