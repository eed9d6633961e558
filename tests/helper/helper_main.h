#pragma once
// fw_test_helper.exe: a second process for tests. Each mode lives in its own
// file and registers itself: `static fwhelper::Mode mode(L"name", &Run);`.
// Usage: fw_test_helper.exe MODE [ARGS...]; the exit code is the mode's result.
#include <string>
#include <vector>

namespace fwhelper {

using ModeFunction = int (*)(const std::vector<std::wstring>& args);

struct Mode {
    Mode(const wchar_t* name, ModeFunction function);
};

}  // namespace fwhelper
