// fw_test_helper.exe scroll_page X Y [still]
// Shows the known tall page (tests/support/scroll_page.h) in a borderless
// window whose content scrolls a fixed number of rows per wheel notch, with
// a block that blinks; "still" makes a window that ignores the wheel.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "helper_main.h"
#include "tests/support/scroll_page.h"

namespace {

using fwtest::ScrollPage;

struct PageWindow {
    int offset = 0;
    bool blinkOn = false;
    bool still = false;
    int wheelRemainder = 0;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(ScrollPage::kWidth) * ScrollPage::kHeight);
};

PageWindow page;

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    for (int y = 0; y < ScrollPage::kHeight; ++y) {
        for (int x = 0; x < ScrollPage::kWidth; ++x) {
            page.pixels[size_t(y) * ScrollPage::kWidth + size_t(x)] = ScrollPage::ViewColor(page.offset, x, y, page.blinkOn);
        }
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = ScrollPage::kWidth;
    info.bmiHeader.biHeight = -ScrollPage::kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    SetDIBitsToDevice(dc, 0, 0, ScrollPage::kWidth, ScrollPage::kHeight, 0, 0, 0, ScrollPage::kHeight,
                      page.pixels.data(), &info, DIB_RGB_COLORS);
    EndPaint(window, &ps);
}

void ScrollBy(HWND window, int rows) {
    const int next = std::clamp(page.offset + rows, 0, ScrollPage::kLastOffset);
    if (next == page.offset) return;
    page.offset = next;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: Paint(window); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEWHEEL:
            if (!page.still) {
                page.wheelRemainder += GET_WHEEL_DELTA_WPARAM(wParam);
                const int notches = page.wheelRemainder / WHEEL_DELTA;
                page.wheelRemainder -= notches * WHEEL_DELTA;
                ScrollBy(window, -notches * ScrollPage::kRowsPerNotch);
            }
            return 0;
        case WM_KEYDOWN:
            if (!page.still && wParam == VK_NEXT) ScrollBy(window, ScrollPage::kBand / 2);
            if (!page.still && wParam == VK_PRIOR) ScrollBy(window, -ScrollPage::kBand / 2);
            return 0;
        case WM_TIMER: {
            page.blinkOn = !page.blinkOn;
            RECT block = {ScrollPage::kBlinkLeft, ScrollPage::kHeader + ScrollPage::kBlinkTop - page.offset,
                          ScrollPage::kBlinkRight,
                          ScrollPage::kHeader + ScrollPage::kBlinkTop + ScrollPage::kBlinkRows - page.offset};
            InvalidateRect(window, &block, FALSE);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

int Run(const std::vector<std::wstring>& args) {
    if (args.size() < 2) return 64;
    page.still = args.size() > 2 && args[2] == L"still";
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"FernwickTestScrollPage";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Fernwick scroll page", WS_POPUP, std::stoi(args[0]),
                                  std::stoi(args[1]), ScrollPage::kWidth, ScrollPage::kHeight, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetTimer(window, 1, 300, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

fwhelper::Mode mode(L"scroll_page", &Run);

}  // namespace
