/*
 * Creates, paints and destroys the windows around a running recording. OpenRecordWindows needs the
 * area, the ticks and the monitor snapshot in place first; it leaves the window handles and the
 * font in app.record, where painting and CloseRecordWindows find them. From then on the control
 * window's messages drive the recording: its timer calls OnRecordTick, and a left button released
 * over one of its buttons calls OnRecordControlButton. The status line is stored as the control
 * window's title, which ShowRecordStatus sets and PaintControl reads back.
 */
#include "record/record_windows.h"

#include <stdexcept>
#include <vector>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/system_functions.h"
#include "app/tray_icon.h"
#include "record/gif_recorder.h"
#include "record/record_layout.h"
#include "scroll/status_placement.h"

namespace fw {

namespace {

constexpr COLORREF kFrameColour = RGB(255, 40, 40);
constexpr DWORD kExStyle = WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

// Right and bottom edges are exclusive, so a point on the seam between two monitors belongs to
// just one. A point on no monitor takes the first monitor's DPI, and an empty snapshot gives 96.
int32_t DpiAt(const App& app, LONG x, LONG y) {
    for (const MonitorInfo& m : app.snapshot.monitors) {
        if (x >= m.rect.left && x < m.rect.right && y >= m.rect.top && y < m.rect.bottom) return m.dpi;
    }
    return app.snapshot.monitors.empty() ? 96 : app.snapshot.monitors.front().dpi;
}

// Painting and hit testing both take their DPI from here, by the window's top-left corner, so a
// click is tested against the same button rectangles that were drawn.
int32_t ControlDpi(const App& app, HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return DpiAt(app, r.left, r.top);
}

const wchar_t* ButtonLabel(const App& app, int i) {
    static const wchar_t* const kLabels[3] = {L"暂停", L"停止", L"取消"};
    // Only the first label depends on state, so a change of pause needs a repaint through
    // RefreshRecordControl to show.
    if (i == RecordButtonPause && app.record.clock.Paused()) return L"继续";
    return kLabels[i];
}

void PaintControl(App& app, HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const RecordControlLayout layout = RecordControlLayoutFor(ControlDpi(app, window));
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, app.record.font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    wchar_t text[160] = {};
    // The title is the only copy of the status line. At most 159 characters fit here beside the
    // terminator.
    GetWindowTextW(window, text, 160);
    RECT t = {layout.text.left, layout.text.top, layout.text.right, layout.text.bottom};
    DrawTextW(dc, text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    for (int i = 0; i < 3; ++i) {
        const PixelRect& b = layout.buttons[i];
        RECT r = {b.left, b.top, b.right, b.bottom};
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
        DrawTextW(dc, ButtonLabel(app, i), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The font belongs to app.record, so it must not stay selected in the DC after painting.
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

int ButtonAt(App& app, HWND window, LPARAM lParam) {
    const RecordControlLayout layout = RecordControlLayoutFor(ControlDpi(app, window));
    // The casts to short keep the sign: client coordinates can be negative, and LOWORD alone would
    // turn -1 into 65535.
    return ButtonUnder(layout.buttons, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Exceptions must not pass through the system code that calls a window procedure, so whatever the
// handlers throw is caught here and ends the recording with a message.
LRESULT CALLBACK RecordControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    if (!app) return DefWindowProcW(window, message, wParam, lParam);
    try {
        switch (message) {
            case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
            case WM_PAINT: PaintControl(*app, window); return 0;
            case WM_LBUTTONUP:
                if (const int button = ButtonAt(*app, window, lParam); button >= 0) {
                    OnRecordControlButton(*app, button);
                }
                return 0;
            case WM_TIMER:
                if (wParam == kRecordFrameTimer) OnRecordTick(*app);
                return 0;
            default: break;
        }
    } catch (...) {
        DiscardRecording(*app);
        CancelTask(*app);
        ShowTrayBalloon(L"GIF 录制失败，请重试。", true);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK RecordFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        // Makes the hit test go on to this thread's windows underneath instead of stopping at the
        // frame.
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT client;
            GetClientRect(window, &client);
            UniqueGdiObject brush(CreateSolidBrush(kFrameColour));
            FillRect(dc, &client, static_cast<HBRUSH>(brush.get()));
            EndPaint(window, &ps);
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window class stays registered after its windows are gone, so a second recording in the same
// process finds it here and registers nothing.
void RegisterClassOnce(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, name, &existing)) return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc)) throw std::runtime_error("record window");
}

// The frame is a window shaped to a ring around the area: its inside is no
// part of it, so the area shows and takes clicks through it.
HWND CreateFrameWindow(App& app) {
    const PixelRect& area = app.record.area;
    const int32_t dpi = DpiAt(app, area.left, area.top);
    const PixelRect outer = RecordFrameOuter(area, dpi);
    const int32_t t = RecordFrameThickness(dpi);
    const int w = static_cast<int>(outer.Width()), h = static_cast<int>(outer.Height());
    HWND frame = CreateWindowExW(kExStyle | WS_EX_TRANSPARENT, kRecordFrameClass, L"", WS_POPUP, outer.left, outer.top,
                                 w, h, app.host, nullptr, app.instance, nullptr);
    if (!frame) throw std::runtime_error("record window");
    UniqueGdiObject ring(CreateRectRgn(0, 0, w, h));
    // Region coordinates count from the window's own corner. For a 100 by 50 area at 96 DPI, t is
    // 2, the window is 104 by 54, and the hole runs from (2, 2) to (102, 52), exactly the area.
    UniqueGdiObject inside(CreateRectRgn(t, t, w - t, h - t));
    if (ring && inside) {
        HRGN shape = static_cast<HRGN>(ring.get());
        CombineRgn(shape, shape, static_cast<HRGN>(inside.get()), RGN_DIFF);
        if (SetWindowRgn(frame, shape, FALSE)) ring.release();  // the window owns the region now
    }
    return frame;
}

}  // namespace

void OpenRecordWindows(App& app) {
    RecordState& r = app.record;
    RegisterClassOnce(app.instance, kRecordControlClass, RecordControlProc);
    RegisterClassOnce(app.instance, kRecordFrameClass, RecordFrameProc);

    // Stored at once, so that if a later step throws, CloseRecordWindows can still destroy the
    // frame.
    r.frame = CreateFrameWindow(app);
    // Comes before ShowWindow, so the frame is not on screen before its exclusion has been asked
    // for.
    ExcludeFromCapture(r.frame);
    ShowWindow(r.frame, SW_SHOWNOACTIVATE);

    // Both lists keep the order of the snapshot's monitors, which lets place.monitor index the
    // snapshot again below.
    std::vector<PixelRect> work;
    std::vector<StatusSize> sizes;
    for (const MonitorInfo& m : app.snapshot.monitors) {
        work.push_back(m.work.Empty() ? m.rect : m.work);
        sizes.push_back(RecordControlLayoutFor(m.dpi).size);
    }
    // Placed clear of the frame as well as of the area.
    const PixelRect outer = RecordFrameOuter(r.area, DpiAt(app, r.area.left, r.area.top));
    const StatusPlacement place = PlaceScrollStatus(outer, work, sizes, sizes);
    // An index beyond the snapshot, as with no monitors at all, falls back to 96 DPI.
    const int32_t dpi = place.monitor < app.snapshot.monitors.size() ? app.snapshot.monitors[place.monitor].dpi : 96;
    // Nine points in pixels: 12 at 96 DPI, 18 at 144. The minus sign asks for that character
    // height rather than the height of the whole line cell.
    r.font.reset(CreateFontW(-MulDiv(9, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             L"Microsoft YaHei UI"));
    HWND control = CreateWindowExW(kExStyle, kRecordControlClass, L"录制中 00:00 · 0 帧 · 约 0 KB",
                                   WS_POPUP | WS_BORDER, place.rect.left, place.rect.top,
                                   static_cast<int>(place.rect.Width()), static_cast<int>(place.rect.Height()),
                                   app.host, nullptr, app.instance, nullptr);
    if (!control) throw std::runtime_error("record window");
    r.control = control;
    ExcludeFromCapture(control);
    // Hidden for every read when it has to lie over the area: where the
    // system claims to exclude it, nothing proves that it does.
    r.controlOverArea = place.overArea;
    // Client pixels as laid out: the border adds to the window's size.
    RECT frame = {0, 0, static_cast<LONG>(place.rect.Width()), static_cast<LONG>(place.rect.Height())};
    // Takes the rectangle as the client area and grows it outwards, so left and top become
    // negative and the size must be taken as a difference. A one-pixel border turns 330 by 80 into
    // 332 by 82.
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, kExStyle);
    SetWindowPos(control, HWND_TOPMOST, place.rect.left, place.rect.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOACTIVATE);
    ShowWindow(control, SW_SHOWNOACTIVATE);
    // Started last, when the handles, font and controlOverArea that a tick may need are all set.
    if (!SetTimer(control, kRecordFrameTimer, r.ticks.TimerMs(), nullptr)) throw std::runtime_error("record window");
}

// Works after a partly failed OpenRecordWindows and when called twice, since each handle is tested
// first and cleared once destroyed.
void CloseRecordWindows(App& app) {
    RecordState& r = app.record;
    if (r.control) {
        KillTimer(r.control, kRecordFrameTimer);
        DestroyWindow(r.control);
        r.control = nullptr;
    }
    if (r.frame) {
        DestroyWindow(r.frame);
        r.frame = nullptr;
    }
}

void ShowRecordStatus(App& app, const std::wstring& text) {
    if (!app.record.control) return;
    wchar_t current[160] = {};
    GetWindowTextW(app.record.control, current, 160);
    // Skips the repaint when nothing changed, which avoids flicker if the same text is set again
    // and again.
    if (text == current) return;
    SetWindowTextW(app.record.control, text.c_str());
    // The title is drawn in the client area by PaintControl, and setting it does not invalidate
    // that area.
    InvalidateRect(app.record.control, nullptr, TRUE);
}

void RefreshRecordControl(App& app) {
    if (app.record.control) InvalidateRect(app.record.control, nullptr, TRUE);
}

}  // namespace fw
