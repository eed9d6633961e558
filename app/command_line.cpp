/*
 * Reads the process's arguments and turns them into the start mode.
 */
#include "app/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace fw {

StartMode ParseStartMode(const std::vector<std::wstring>& args) {
    StartMode mode;
    const std::wstring first = args.empty() ? std::wstring() : args[0];
    // Without a folder this test fails and neither flag below matches, so the result is a plain
    // start.
    if (first == L"--self-test" && args.size() >= 2) {
        mode.selfTest = true;
        mode.selfTestFolder = args[1];
        return mode;
    }
    mode.tray = first == L"--tray";
    mode.smokeTest = first == L"--smoke-test";
    return mode;
}

std::vector<std::wstring> ProcessArguments() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    if (!argv) return args;
    // Index 0 is the program name. If the split failed, the empty list also parses as a plain
    // start.
    for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
    LocalFree(argv);
    return args;
}

}  // namespace fw
