// drive-overlay: opens the overlay of the running program and draws a
// selection, leaving the overlay up so that a screenshot can show it.
#include <windows.h>

#include <string>

#include "helper_main.h"
#include "tests/support/input.h"

namespace {

// Optional arguments: FROM_X FROM_Y TO_X TO_Y of the drag, then "enter" to confirm.
int Run(const std::vector<std::wstring>& args) {
    int from[2] = {420, 260}, to[2] = {980, 640};
    if (args.size() >= 4) {
        from[0] = std::stoi(args[0]), from[1] = std::stoi(args[1]);
        to[0] = std::stoi(args[2]), to[1] = std::stoi(args[3]);
    }
    HWND host = FindWindowW(L"FernwickHost", L"Fernwick");
    if (!host) return 1;
    PostMessageW(host, WM_COMMAND, 1000, 0);
    for (int i = 0; i < 200 && !FindWindowW(L"FernwickOverlay", nullptr); ++i) Sleep(25);
    if (!FindWindowW(L"FernwickOverlay", nullptr)) return 2;
    Sleep(300);
    fwtest::Drag(from[0], from[1], to[0], to[1]);
    fwtest::MoveMouse((from[0] + to[0]) / 2, (from[1] + to[1]) / 2);
    if (args.size() >= 5 && args[4] == L"enter") fwtest::PressKeys({VK_RETURN});
    Sleep(300);
    return 0;
}

fwhelper::Mode mode(L"drive-overlay", &Run);

}  // namespace
