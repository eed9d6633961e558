// drive-overlay: opens the overlay of the running program and draws a
// selection, leaving the overlay up so that a screenshot can show it.
#include <windows.h>

#include "helper_main.h"
#include "tests/support/input.h"

namespace {

int Run(const std::vector<std::wstring>&) {
    HWND host = FindWindowW(L"FernwickHost", L"Fernwick");
    if (!host) return 1;
    PostMessageW(host, WM_COMMAND, 1000, 0);
    for (int i = 0; i < 200 && !FindWindowW(L"FernwickOverlay", nullptr); ++i) Sleep(25);
    if (!FindWindowW(L"FernwickOverlay", nullptr)) return 2;
    Sleep(300);
    fwtest::Drag(420, 260, 980, 640);
    fwtest::MoveMouse(700, 450);
    Sleep(300);
    return 0;
}

fwhelper::Mode mode(L"drive-overlay", &Run);

}  // namespace
