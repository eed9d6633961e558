// command ID: posts the tray command ID (WM_COMMAND) to the running
// Fernwick's host window, as its tray menu would, for manual runs and
// screenshots. Exit codes: 0 posted, 2 bad arguments, 3 no program running.
#include <windows.h>

#include <string>

#include "helper_main.h"

namespace {

int Run(const std::vector<std::wstring>& args) {
    if (args.size() != 1) return 2;
    const int id = std::stoi(args[0]);
    HWND host = FindWindowW(L"FernwickHost", L"Fernwick");
    if (!host) return 3;
    return PostMessageW(host, WM_COMMAND, static_cast<WPARAM>(id), 0) ? 0 : 3;
}

fwhelper::Mode mode(L"command", &Run);

}  // namespace
