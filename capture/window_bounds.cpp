/*
 * Asks the system about a window and leaves the judging to the rules in window_bounds_logic.
 * WindowCaptureBounds reads the state first and the geometry only for a candidate, which spares
 * the compositor queries for hidden or own windows. WindowAtPoint runs that same test over the
 * top-level windows, handing its search to the callback through EnumWindows.
 */
#include "capture/window_bounds.h"

#include <dwmapi.h>

#include <iterator>
#include <string_view>

#include "capture/window_bounds_logic.h"

namespace fw {

namespace {

WindowState ReadWindowState(HWND window) {
    WindowState state;
    state.exists = IsWindow(window) != FALSE;
    if (!state.exists) return state;
    state.visible = IsWindowVisible(window) != FALSE;
    state.iconic = IsIconic(window) != FALSE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    state.processId = processId;
    state.isDesktop = window == GetDesktopWindow() || window == GetShellWindow();
    return state;
}

WindowGeometry ReadWindowGeometry(HWND window) {
    WindowGeometry geometry;
    DWORD cloaked = 0;
    if (SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked)))) {
        geometry.cloaked = cloaked;
        // A cloaked window is rejected on this value alone, so its rectangles stay absent.
        if (cloaked != 0) return geometry;
    }
    // The extended frame leaves out the invisible resize borders that the
    // classic rectangle includes; Wine does not implement it (E_NOTIMPL).
    RECT r = {};
    if (SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof(r)))) {
        geometry.frameBounds = PixelRect{r.left, r.top, r.right, r.bottom};
    } else if (GetWindowRect(window, &r)) {
        // Reached when the frame query fails, so at most one of the two rectangles is set.
        geometry.windowRect = PixelRect{r.left, r.top, r.right, r.bottom};
    }
    return geometry;
}

struct PointSearch {
    int32_t x = 0;
    int32_t y = 0;
    PixelRect found;
};

BOOL CALLBACK TestWindowAtPoint(HWND window, LPARAM context) {
    PointSearch& search = *reinterpret_cast<PointSearch*>(context);
    PixelRect bounds;
    if (WindowCaptureBounds(window, bounds) && RectContainsPoint(bounds, search.x, search.y)) {
        search.found = bounds;
        return FALSE;  // the topmost one wins; windows below are never looked at
    }
    return TRUE;
}

}  // namespace

bool WindowCaptureBounds(HWND window, PixelRect& bounds) {
    if (!IsCaptureCandidate(ReadWindowState(window), GetCurrentProcessId())) return false;
    const std::optional<PixelRect> result = CaptureBoundsFromGeometry(ReadWindowGeometry(window));
    if (!result) return false;
    bounds = *result;
    return true;
}

bool IsShellTrayWindow(HWND window) {
    // A longer class name is cut to 63 characters, which still cannot equal any of the much
    // shorter tray names.
    wchar_t name[64] = {};
    const int length = window ? GetClassNameW(window, name, static_cast<int>(std::size(name))) : 0;
    return length > 0 && IsShellTrayClass(std::wstring_view(name, static_cast<size_t>(length)));
}

PixelRect WindowAtPoint(int32_t x, int32_t y) {
    PointSearch search;
    search.x = x;
    search.y = y;
    // A FALSE from the callback ends the walk and makes EnumWindows return FALSE too, so its
    // result is not used; without a match, found stays all zero.
    EnumWindows(&TestWindowAtPoint, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace fw
