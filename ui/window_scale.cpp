/*
 * Keeps windows and their controls laid out for one DPI at a time, using the records in
 * app.scales, keyed by window handle. A DPI change or a first fit ends in ApplyWindowDpi, which
 * does nothing for a window without a record, so the record must exist before either. The record
 * goes when its window is destroyed.
 */
#include "ui/window_scale.h"

#include "app/app.h"
#include "app/system_functions.h"
#include "ui/dpi_math.h"
#include "ui/settings_window.h"

namespace fw {

int ScaleSystem(const App& app, int value) { return ScaleDesignValue(value, app.systemDpi); }

int LayoutDpi(const App& app, HWND window) {
    const auto found = app.scales.find(window);
    return found == app.scales.end() ? app.systemDpi : found->second.dpi;
}

int ScaleForWindow(const App& app, HWND window, int value) { return ScaleDesignValue(value, LayoutDpi(app, window)); }

int WindowDpi(const App& app, HWND window) {
    const int own = DpiForWindow(window, 0);
    // The monitor is asked only when the window itself reports no DPI.
    const int monitor = own > 0 ? 0 : MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), 0);
    return ChooseWindowDpi(own, monitor, app.systemDpi);
}

void FitWindowToDpi(App& app, HWND window) { ApplyWindowDpi(app, window, WindowDpi(app, window), nullptr); }

void ApplyWindowDpi(App& app, HWND window, int dpi, const RECT* suggested) {
    const auto found = app.scales.find(window);
    if (found == app.scales.end()) return;
    WindowScale& scale = found->second;
    dpi = ClampLayoutDpi(dpi);
    // Created before anything is changed, so a failure leaves record, size and controls consistent
    // with each other.
    UniqueGdiObject font(CreateFontW(UiFontHeight(dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                     L"Microsoft YaHei UI"));
    if (!font) return;  // the window stays usable at its old DPI

    RECT rect = {};
    if (suggested) {
        rect = *suggested;
    } else {
        GetWindowRect(window, &rect);
        rect = ScaleWindowRect(rect, dpi, scale.dpi);
    }
    // Offsets are in pixels of the old DPI, so this must precede the update of scale.dpi: 120 at
    // 96 DPI becomes 180 at 144.
    scale.scrollX = MulDiv(scale.scrollX, dpi, scale.dpi);
    scale.scrollY = MulDiv(scale.scrollY, dpi, scale.dpi);
    if (window == app.settings.window) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        if (GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
            rect = FitRectIntoWorkArea(rect, monitor.rcWork);
        }
    }
    // Stored before SetWindowPos, which can send size messages at once; a handler that calls
    // LayoutDpi then gets the new value.
    scale.dpi = dpi;
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    for (const ControlPlacement& placement : scale.controls) {
        SendMessageW(placement.control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        // Computed from the design rectangle, not the current position, so rounding does not build
        // up over repeated moves.
        MoveWindow(placement.control, ScaleDesignValue(placement.x, dpi), ScaleDesignValue(placement.y, dpi),
                   ScaleDesignValue(placement.width, dpi), ScaleDesignValue(placement.height, dpi), TRUE);
    }
    // The controls hold the new font now; only then may the old one go.
    scale.font = std::move(font);
    // The loop above ignores scrolling; this puts the controls back at their scrolled positions.
    if (window == app.settings.window) LayoutSettings(app, window);
    InvalidateRect(window, nullptr, TRUE);
}

bool HandleScaleMessages(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DPICHANGED:
            ApplyWindowDpi(app, window, HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return true;
        // False lets the caller continue its own processing; erasing the record also releases the
        // window's font.
        case WM_NCDESTROY: app.scales.erase(window); return false;
        default: return false;
    }
}

}  // namespace fw
