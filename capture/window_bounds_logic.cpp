#include "capture/window_bounds_logic.h"

namespace fw {

bool IsCaptureCandidate(const WindowState& window, uint32_t ownProcessId) {
    if (!window.exists || !window.visible || window.iconic) return false;
    if (window.processId == ownProcessId) return false;
    return !window.isDesktop;
}

std::optional<PixelRect> CaptureBoundsFromGeometry(const WindowGeometry& geometry) {
    if (geometry.cloaked && *geometry.cloaked != 0) return std::nullopt;
    const std::optional<PixelRect>& bounds = geometry.frameBounds ? geometry.frameBounds : geometry.windowRect;
    if (!bounds || bounds->Empty()) return std::nullopt;
    return bounds;
}

bool RectContainsPoint(const PixelRect& rect, int32_t x, int32_t y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

}  // namespace fw
