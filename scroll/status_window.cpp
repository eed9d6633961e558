/*
 * Shows the progress of a scrolling capture in a small topmost window with three buttons, and
 * drives the capture from that window's timer. OpenScrollStatus places and creates the window and
 * starts the timer; each tick then reaches OnScrollStep through the window procedure, and a click
 * reaches OnScrollStatusButton. The row count travels as the window's title, which Paint reads
 * back and draws. Layout, painting and hit testing all derive from the same DPI and compact flag,
 * so they must keep using the same lookup.
 */
#include "scroll/status_window.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/system_functions.h"
#include "app/tray_icon.h"
#include "scroll/scroll_capture.h"
#include "scroll/status_placement.h"

namespace fw {

namespace {

// In the order of the layout's boxes. The index also goes to OnScrollStatusButton as the button's
// value, so the three orders must agree.
const wchar_t* const kButtonLabels[3] = {L"完成", L"标注", L"取消"};

// Goes by the monitor holding the area's top-left corner, else the first monitor, else 96.
int32_t StatusDpi(const App& app) {
    for (const MonitorInfo& m : app.snapshot.monitors) {
        const PixelRect& r = m.rect;
        if (app.scroll.area.left >= r.left && app.scroll.area.left < r.right && app.scroll.area.top >= r.top &&
            app.scroll.area.top < r.bottom) {
            return m.dpi;
        }
    }
    return app.snapshot.monitors.empty() ? 96 : app.snapshot.monitors.front().dpi;
}

// The window may stand on another monitor than the area, so its own top-left corner decides; the
// area's DPI is only the fallback.
int32_t StatusWindowDpi(const App& app, HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    for (const MonitorInfo& m : app.snapshot.monitors) {
        if (r.left >= m.rect.left && r.left < m.rect.right && r.top >= m.rect.top && r.top < m.rect.bottom) return m.dpi;
    }
    return StatusDpi(app);
}

void Paint(App& app, HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const ScrollStatusLayout layout = ScrollStatusLayoutFor(StatusWindowDpi(app, window), app.scroll.statusCompact);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, app.scroll.font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    // In the compact layout this rectangle is empty and the text does not show.
    RECT t = {layout.text.left, layout.text.top, layout.text.right, layout.text.bottom};
    DrawTextW(dc, text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    for (int i = 0; i < 3; ++i) {
        const PixelRect& b = layout.buttons[i];
        RECT r = {b.left, b.top, b.right, b.bottom};
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
        DrawTextW(dc, kButtonLabels[i], -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The font belongs to app.scroll and is deleted with it; it must not stay selected in the DC.
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

int ButtonAt(App& app, HWND window, LPARAM lParam) {
    const ScrollStatusLayout layout = ScrollStatusLayoutFor(StatusWindowDpi(app, window), app.scroll.statusCompact);
    // Client coordinates are signed 16-bit values: without the cast, -1 would arrive as 65535.
    return ButtonUnder(layout.buttons, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

LRESULT CALLBACK ScrollStatusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    if (!app) return DefWindowProcW(window, message, wParam, lParam);
    try {
        switch (message) {
            // A click on a button must not take the activation from the window being scrolled.
            case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
            case WM_PAINT: Paint(*app, window); return 0;
            case WM_LBUTTONUP:
                // The handler may end the capture and destroy this window, so nothing after the
                // call uses the window handle. The same holds for the timer below.
                if (const int button = ButtonAt(*app, window, lParam); button >= 0) OnScrollStatusButton(*app, button);
                return 0;
            case WM_TIMER:
                if (wParam == kScrollStepTimer) OnScrollStep(*app);
                return 0;
            default: break;
        }
    } catch (...) {
        // Exceptions must not leave a window procedure through the system's calling code, so they
        // end here as a message and a cancelled task.
        ShowTrayBalloon(L"滚动截图失败，请重试。", true);
        CancelTask(*app);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterStatusClass(HINSTANCE instance) {
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    // The class outlives each status window, so a later capture finds it registered already.
    if (GetClassInfoExW(instance, kScrollStatusClass, &existing)) return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ScrollStatusProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kScrollStatusClass;
    if (!RegisterClassExW(&wc)) throw std::runtime_error("status window");
}

}  // namespace

void OpenScrollStatus(App& app) {
    RegisterStatusClass(app.instance);
    std::vector<PixelRect> work;
    std::vector<StatusSize> sizes, compactSizes;
    for (const MonitorInfo& m : app.snapshot.monitors) {
        // These lists keep the order of snapshot.monitors, which lets place.monitor index both. A
        // monitor without a known work area counts whole.
        work.push_back(m.work.Empty() ? m.rect : m.work);
        sizes.push_back(ScrollStatusLayoutFor(m.dpi).size);
        compactSizes.push_back(ScrollStatusLayoutFor(m.dpi, true).size);
    }
    const StatusPlacement place = PlaceScrollStatus(app.scroll.area, work, sizes, compactSizes);
    const int32_t dpi = place.monitor < app.snapshot.monitors.size() ? app.snapshot.monitors[place.monitor].dpi : 96;
    app.scroll.statusCompact = place.compact;
    // A 9 point font: at 144 DPI the height is 9 * 144 / 72 = 18 pixels, negative to ask for
    // character height rather than cell height.
    app.scroll.font.reset(CreateFontW(-MulDiv(9, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
    // Created without WS_VISIBLE, so the exclusion from capture and the final size are settled
    // before it first appears.
    HWND status = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kScrollStatusClass,
                                  L"滚动截图：已拼接 0 像素", WS_POPUP | WS_BORDER, place.rect.left, place.rect.top,
                                  static_cast<int>(place.rect.Width()), static_cast<int>(place.rect.Height()),
                                  app.host, nullptr, app.instance, nullptr);
    if (!status) throw std::runtime_error("status window");
    // Stored before the steps that can still throw, so that CloseScrollStatus can find and destroy
    // the window.
    app.scroll.status = status;
    // Left out of every screen read where the system can; over the area
    // without that, it has to be hidden for each read.
    const bool excluded = ExcludeFromCapture(status);
    app.scroll.statusHiddenForReads = place.overArea && !excluded;
    // Client pixels as laid out: the border adds to the window's size.
    RECT frame = {0, 0, static_cast<LONG>(place.rect.Width()), static_cast<LONG>(place.rect.Height())};
    // With a border of one pixel, a 330 x 80 client area needs a 332 x 82 window. Only the size is
    // taken from frame; the top-left corner stays as placed.
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    SetWindowPos(status, HWND_TOPMOST, place.rect.left, place.rect.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOACTIVATE);
    ShowWindow(status, SW_SHOWNOACTIVATE);
    // Started last, since the first tick already relies on the window's state. Without the timer
    // the capture would never advance, hence the throw.
    if (!SetTimer(status, kScrollStepTimer, kScrollStepMs, nullptr)) throw std::runtime_error("status window");
}

void CloseScrollStatus(App& app) {
    if (app.scroll.status) {
        KillTimer(app.scroll.status, kScrollStepTimer);
        DestroyWindow(app.scroll.status);
        // Cleared so that a second call, and the functions below, do nothing once the window is
        // gone.
        app.scroll.status = nullptr;
    }
}

void RaiseScrollStatus(App& app) {
    if (app.scroll.status) {
        // Called again after other windows are raised and after each notch step, to put the window
        // back on top without moving, resizing or activating it.
        SetWindowPos(app.scroll.status, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void ShowScrollStatusRows(App& app, int32_t rows) {
    if (!app.scroll.status) return;
    const std::wstring text = L"滚动截图：已拼接 " + std::to_wstring(rows) + L" 像素";
    SetWindowTextW(app.scroll.status, text.c_str());
    InvalidateRect(app.scroll.status, nullptr, TRUE);
    // Paints at once instead of waiting for an idle queue, so the new count shows before the
    // caller goes on with longer work.
    UpdateWindow(app.scroll.status);
}

}  // namespace fw
