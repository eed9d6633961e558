// fw_test_helper.exe pattern_window X Y WIDTH HEIGHT TITLE [normal]
// Shows a pattern window of another process (the program never captures or
// picks its own windows) until it is closed; topmost unless "normal" follows.
#include <windows.h>

#include <string>

#include "helper_main.h"
#include "tests/support/pattern_window.h"

namespace {

int Run(const std::vector<std::wstring>& args) {
    if (args.size() < 5) return 64;
    const int x = std::stoi(args[0]);
    const int y = std::stoi(args[1]);
    const int width = std::stoi(args[2]);
    const int height = std::stoi(args[3]);
    const bool topmost = args.size() < 6 || args[5] != L"normal";
    fwtest::PatternWindow window(x, y, width, height, args[4].c_str(), true, topmost);
    if (!window.hwnd()) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

fwhelper::Mode mode(L"pattern_window", &Run);

}  // namespace
