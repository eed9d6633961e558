#include "pin/pin_window_proc.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "app/app.h"
#include "app/tray_icon.h"
#include "pin/pin_geometry.h"
#include "pin/pin_keys.h"
#include "pin/pin_menu.h"
#include "pin/pin_output.h"
#include "pin/pin_window.h"
#include "ui/image_painting.h"

namespace fw {
namespace {

SIZE FrameSizeFor(HWND window, LONG clientWidth, LONG clientHeight) {
    RECT frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void Paint(const PinWindow& pin, HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (pin.image) {
        const RECT picture = PinPaintRect(client.right, client.bottom, pin.image->width, pin.image->height);
        PaintImageStretched(dc, *pin.image, picture);
    }
    EndPaint(window, &paint);
}

void Zoom(const PinWindow& pin, HWND window, bool zoomIn) {
    if (!pin.image) return;
    RECT client;
    GetClientRect(window, &client);
    // The frame's own height counts against the window's coordinate limit too.
    const LONG frameHeight = FrameSizeFor(window, 1, 1).cy - 1;
    const std::optional<SIZE> wanted = PinZoomedClientSize(client.right, zoomIn, pin.image->width, pin.image->height,
                                                           kWindowCoordinateLimit - frameHeight);
    if (!wanted) return;
    const SIZE frame = FrameSizeFor(window, wanted->cx, wanted->cy);
    SetWindowPos(window, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Fade(PinWindow& pin, HWND window, bool up) {
    pin.opacity = PinSteppedOpacity(pin.opacity, up);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(pin.opacity), LWA_ALPHA);
}

// The system keeps a captioned, sizeable window between its minimum and
// maximum tracking sizes, also when the program resizes it; without lifting
// them the wheel could not reach the zoom limits.
void AllowZoomLimits(const PinWindow& pin, HWND window, MINMAXINFO& limits) {
    const SIZE smallest = FrameSizeFor(window, 1, 1);
    limits.ptMinTrackSize = {smallest.cx, smallest.cy};
    if (!pin.image) return;
    const int32_t tallest = std::max(MulDiv(kPinMaxClientWidth, pin.image->height, std::max(pin.image->width, 1)), 1);
    const SIZE largest = FrameSizeFor(window, kPinMaxClientWidth, tallest);
    limits.ptMaxTrackSize = {std::max(limits.ptMaxTrackSize.x, largest.cx),
                             std::max(limits.ptMaxTrackSize.y, largest.cy)};
}

void ShowPinMenu(App& app, HWND window) {
    const UniqueMenu menu = BuildPinMenu();
    if (!menu) return;
    POINT at;
    GetCursorPos(&at);
    // A menu of a window that is not in front does not close when the user clicks elsewhere.
    SetForegroundWindow(window);
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, window, nullptr));
    RunPinMenuItem(app, window, chosen);
}

// Pressed on the picture, the pin moves as if by its caption. A press that
// moved nothing was a click, and a second click soon after at the same
// place closes the pin; counted here because the move loop takes the
// releases, and a press that drags right after a click must not close it.
void OnLeftPress(App& app, HWND window) {
    const DWORD time = static_cast<DWORD>(GetMessageTime());
    const DWORD at = GetMessagePos();
    const POINT p = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    RECT before = {}, after = {};
    GetWindowRect(window, &before);
    ReleaseCapture();
    SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, static_cast<LPARAM>(at));
    // Looked up again: the move loop dispatches messages, any of which may close it.
    PinWindow* pin = FindPin(app, window);
    if (!pin) return;
    GetWindowRect(window, &after);
    if (!EqualRect(&before, &after)) {
        pin->lastClickTime = 0;
        return;
    }
    if (pin->lastClickTime != 0 && time - pin->lastClickTime <= GetDoubleClickTime() &&
        std::abs(p.x - pin->lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(p.y - pin->lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
        ClosePin(app, pin);
        return;
    }
    pin->lastClickTime = time == 0 ? 1 : time;
    pin->lastClickPoint = p;
}

// True when the message needs no default processing.
bool HandlePinMessage(App& app, PinWindow& pin, HWND window, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_PAINT: Paint(pin, window); return true;
        case WM_SIZE: InvalidateRect(window, nullptr, TRUE); return true;
        case WM_LBUTTONDOWN: OnLeftPress(app, window); return true;
        case WM_MOUSEWHEEL: {
            const bool up = GET_WHEEL_DELTA_WPARAM(wParam) > 0;
            if (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) {
                Fade(pin, window, up);
            } else {
                Zoom(pin, window, up);
            }
            return true;
        }
        case WM_LBUTTONDBLCLK: ClosePin(app, &pin); return true;
        case WM_KEYDOWN:
            switch (PinKeyActionFor(wParam, (GetKeyState(VK_CONTROL) & 0x8000) != 0)) {
                case PinKeyAction::Close: ClosePin(app, &pin); return true;
                case PinKeyAction::Copy: StartPinOutput(app, pin, PinOutput::Copy); return true;
                case PinKeyAction::None: break;
            }
            break;
        case WM_CONTEXTMENU: ShowPinMenu(app, window); return true;
        case WM_CLOSE: ClosePin(app, &pin); return true;
        default: break;
    }
    return false;
}

}  // namespace

void RunPinMenuItem(App& app, HWND window, int item) {
    // Looked up again: while the menu was open any message could have closed the pin.
    PinWindow* pin = FindPin(app, window);
    if (!pin) return;
    switch (item) {
        case PinMenuCopy: StartPinOutput(app, *pin, PinOutput::Copy); break;
        case PinMenuSaveAs: StartPinOutput(app, *pin, PinOutput::SaveAs); break;
        case PinMenuHide:
            pin->visible = false;
            ShowWindow(window, SW_HIDE);
            break;
        case PinMenuClose: ClosePin(app, pin); break;
        default: break;
    }
}

LRESULT CALLBACK PinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* pin = reinterpret_cast<PinWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (pin && message == WM_NCDESTROY) {
        pin->window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    App* app = CurrentApp();
    if (!app || !pin) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_GETMINMAXINFO) {
        AllowZoomLimits(*pin, window, *reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    }
    try {
        if (HandlePinMessage(*app, *pin, window, message, wParam)) return 0;
    } catch (...) {
        ShowTrayBalloon(L"贴图操作未完成，请重试。", true);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace fw
