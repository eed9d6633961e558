/*
 * Drives the selection overlay with real pointer and key input, and judges its readiness by what
 * the screen shows. The foreground window's class and process are checked first, then one pixel of
 * the panel beside the pointer. Drags and the coordinate window build on these waits, so input is
 * sent after the overlay has had time to respond.
 */
#include "overlay_driving.h"

#include <string>

#include "capture/display_snapshot.h"
#include "capture/screen_capture.h"
#include "input.h"
#include "overlay/overlay_layout.h"
#include "settings_driving.h"
#include "test_support.h"
#include "ui/coordinate_window.h"

namespace fwtest {

bool WaitForOverlayInput(DWORD pid, int x, int y) {
    const bool inFront = WaitFor([&] {
        HWND foreground = GetForegroundWindow();
        DWORD owner = 0;
        GetWindowThreadProcessId(foreground, &owner);
        wchar_t name[64] = {};
        GetClassNameW(foreground, name, 64);
        return owner == pid && std::wstring(name) == L"FernwickOverlay";
    });
    return inFront && PointOverlayAt(x, y);
}

bool PointOverlayAt(int x, int y) {
    // The status line's dark box starts 24 right and 30 below the pointer at
    // 96 DPI, scaled with the DPI of the monitor under it.
    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    // Stays at 96 when the point lies on no monitor.
    int32_t dpi = 96;
    for (const fw::MonitorInfo& m : snapshot.monitors) {
        if (x >= m.rect.left && x < m.rect.right && y >= m.rect.top && y < m.rect.bottom) dpi = m.dpi;
    }
    const fw::OverlayMetrics k = fw::OverlayMetricsFor(dpi);
    // Two pixels inside the box's corner: at 96 DPI, pointing at (1500, 700) probes the single
    // pixel (1526, 732).
    const int bx = x + k.panelOffsetX + 2, by = y + k.panelOffsetY + 2;
    const fw::PixelRect probe{bx, by, bx + 1, by + 1};
    return WaitFor([&] {
        // Moves again on each poll, so a move lost before the overlay was ready is made up for.
        MoveMouse(x, y);
        const auto captures = fw::CaptureMonitors(fw::TakeDisplaySnapshot(), false, probe);
        return fw::ComposeCapture(captures, probe, nullptr, 0, 0)->PixelAt(0, 0) == 0xFF1B222Bu;
    });
}

void DragOnOverlay(int fromX, int fromY, int toX, int toY) {
    PointOverlayAt(fromX, fromY);
    LeftDown();
    // Multiplying before dividing makes the last step land exactly on the target: from 100 to 210
    // the stops are 127, 155, 182 and 210.
    for (int step = 1; step <= 4; ++step) MoveMouse(fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4);
    LeftUp();
}

HWND OpenSelectionCoordinates(DWORD pid, HWND host) {
    PostMessageW(host, WM_COMMAND, 1000, 0);
    if (!WaitForOverlayInput(pid)) return nullptr;
    PressKeys({'N'});
    return WaitForShownWindow(L"FernwickCoordinates", fw::kCoordinateSelectionTitle, pid);
}

}  // namespace fwtest
