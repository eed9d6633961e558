/*
 * Each window's outer rectangle is read, fitted to the work area of its nearest monitor by plain
 * arithmetic, and written back only if it changed. A null handle or a failed query leaves that
 * window where it is.
 */
#include "ui/window_placement.h"

#include <algorithm>

#include "app/app.h"
#include "ui/dpi_math.h"

namespace fw {
namespace {

void MoveIntoWorkArea(HWND window, bool cutToFit) {
    if (!window) return;
    RECT rect = {};
    if (!GetWindowRect(window, &rect)) return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT placed = PlaceInWorkArea(rect, monitor.rcWork, cutToFit);
    if (EqualRect(&placed, &rect)) return;
    SetWindowPos(window, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
}

}  // namespace

RECT PlaceInWorkArea(const RECT& window, const RECT& work, bool cutToFit) {
    if (cutToFit) return FitRectIntoWorkArea(window, work);
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    // The outer max lets the left edge win when the window is too wide: with work 0 to 1000, width
    // 1200 and left 50, min gives -200 and max gives 0.
    const LONG left = std::max(work.left, std::min(work.right - width, window.left));
    const LONG top = std::max(work.top, std::min(work.bottom - height, window.top));
    return {left, top, left + width, top + height};
}

void KeepDialogsInWorkArea(App& app) {
    MoveIntoWorkArea(app.settings.window, true);
    MoveIntoWorkArea(app.review, false);
    MoveIntoWorkArea(app.coordinates.window, false);
}

}  // namespace fw
