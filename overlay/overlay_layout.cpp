#include "overlay/overlay_layout.h"

#include <algorithm>

namespace fw {

namespace {

// hi wins when lo > hi.
int64_t Limit(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

bool Contains(const PixelRect& r, int64_t x, int64_t y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

}  // namespace

PixelRect OverlayToolbarRect(const PixelRect& selection, const DisplaySnapshot& snapshot,
                             bool fixedDefinition) {
    if (selection.Empty() || snapshot.monitors.empty()) return PixelRect{};
    const int64_t w = int64_t(kToolbarButtonWidth) *
                      (fixedDefinition ? kToolbarButtonsFixedDefinition : kToolbarButtonsNormal);
    const int64_t lastX = int64_t(selection.right) - 1;
    const int64_t lastY = int64_t(selection.bottom) - 1;
    const MonitorInfo* home = &snapshot.monitors.front();
    for (const MonitorInfo& monitor : snapshot.monitors) {
        if (Contains(monitor.rect, lastX, lastY)) {
            home = &monitor;
            break;
        }
    }
    const PixelRect& m = home->rect;
    const int64_t left = Limit(int64_t(selection.right) - w, m.left, std::max(m.right - w, int64_t(m.left)));
    const int64_t top = int64_t(selection.bottom) + 41 < m.bottom
                            ? int64_t(selection.bottom) + 10
                            : std::max(int64_t(selection.top) - 42, int64_t(m.top));
    return PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                     static_cast<int32_t>(left + w), static_cast<int32_t>(top + kToolbarHeight)};
}

int32_t ToolbarButtonAt(const PixelRect& toolbar, int32_t x, int32_t y) {
    if (!Contains(toolbar, x, y)) return 0;
    return static_cast<int32_t>(1 + (int64_t(x) - toolbar.left) / kToolbarButtonWidth);
}

int32_t SelectionHandleSize(int32_t dpi) { return dpi <= 127 ? 3 : dpi / 32; }

PixelPoint InfoPanelOrigin(const PixelRect& m, PixelPoint cursor) {
    const int64_t x = Limit(int64_t(cursor.x) + 24, m.left,
                            std::max(int64_t(m.right) - kInfoPanelWidth, int64_t(m.left)));
    const int64_t y = int64_t(cursor.y) + 221 < m.bottom
                          ? int64_t(cursor.y) + 30
                          : std::max(int64_t(cursor.y) - 202, int64_t(m.top) + 52);
    return PixelPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

MagnifierView MagnifierSource(const PixelRect& m, PixelPoint cursor) {
    const int64_t width = m.Width(), height = m.Height();
    const int64_t sw = std::min<int64_t>(kMagnifierPixels, width);
    const int64_t sh = std::min<int64_t>(kMagnifierPixels, height);
    const int64_t half = kMagnifierPixels / 2;
    const int64_t sx = std::min(std::max(int64_t(cursor.x) - m.left - half, int64_t(0)), width - sw);
    const int64_t sy = std::min(std::max(int64_t(cursor.y) - m.top - half, int64_t(0)), height - sh);
    MagnifierView view;
    view.source = PixelRect{static_cast<int32_t>(sx), static_cast<int32_t>(sy),
                            static_cast<int32_t>(sx + sw), static_cast<int32_t>(sy + sh)};
    view.cross = PixelPoint{static_cast<int32_t>((int64_t(cursor.x) - m.left - sx) * kMagnifierZoom),
                            static_cast<int32_t>((int64_t(cursor.y) - m.top - sy) * kMagnifierZoom)};
    return view;
}

}  // namespace fw
