// fw_test_helper.exe colour_cycle X Y WIDTH HEIGHT
// A topmost window of another process in solid grey; a posted WM_APP starts
// its cycle: solid red, green and blue, one second each, then blue stays.
// Its title names the colour showing, so that a test can follow it.
#include <windows.h>

#include <string>

#include "helper_main.h"

namespace {

constexpr COLORREF kColours[] = {RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
const wchar_t* const kNames[] = {L"grey", L"red", L"green", L"blue"};
constexpr UINT_PTR kTimer = 1;

int shown = 0;
DWORD cycleStart = 0;

void Show(HWND window, int colour) {
    shown = colour;
    SetWindowTextW(window, kNames[colour]);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_APP:
            cycleStart = GetTickCount();
            Show(window, 1);
            SetTimer(window, kTimer, 5, nullptr);
            return 0;
        case WM_TIMER: {
            // Switched on the tick that passes each second, not by counting timer messages.
            const DWORD elapsed = GetTickCount() - cycleStart;
            const int due = elapsed >= 2000 ? 3 : elapsed >= 1000 ? 2 : 1;
            if (due != shown) Show(window, due);
            if (due == 3) KillTimer(window, kTimer);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            HBRUSH brush = CreateSolidBrush(kColours[shown]);
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

int Run(const std::vector<std::wstring>& args) {
    if (args.size() < 4) return 64;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FernwickTestColourCycle";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, kNames[0], WS_POPUP | WS_VISIBLE,
                                  std::stoi(args[0]), std::stoi(args[1]), std::stoi(args[2]), std::stoi(args[3]),
                                  nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

fwhelper::Mode mode(L"colour_cycle", &Run);

}  // namespace
