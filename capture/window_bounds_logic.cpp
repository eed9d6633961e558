/*
 * Decides from values read beforehand, without calling the system, whether a window may be
 * captured, which rectangle counts, whether a point lies in a rectangle and whether a class name
 * belongs to the tray.
 */
#include "capture/window_bounds_logic.h"

namespace fw {

bool IsCaptureCandidate(const WindowState& window, uint32_t ownProcessId) {
    if (!window.exists || !window.visible || window.iconic) return false;
    if (window.processId == ownProcessId) return false;
    return !window.isDesktop;
}

bool IsShellTrayClass(std::wstring_view className) {
    for (const std::wstring_view tray : {std::wstring_view(L"Shell_TrayWnd"), std::wstring_view(L"Shell_SecondaryTrayWnd"),
                                         std::wstring_view(L"NotifyIconOverflowWindow"),
                                         std::wstring_view(L"__winex11_standalone_tray")}) {
        if (className == tray) return true;
    }
    return false;
}

std::optional<PixelRect> CaptureBoundsFromGeometry(const WindowGeometry& geometry) {
    if (geometry.cloaked && *geometry.cloaked != 0) return std::nullopt;
    // The frame wins whenever it is present, even if empty: an empty frame gives no result rather
    // than falling back to windowRect.
    const std::optional<PixelRect>& bounds = geometry.frameBounds ? geometry.frameBounds : geometry.windowRect;
    if (!bounds || bounds->Empty()) return std::nullopt;
    return bounds;
}

bool RectContainsPoint(const PixelRect& rect, int32_t x, int32_t y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

}  // namespace fw
