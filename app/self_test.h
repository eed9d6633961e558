#pragma once
#include <string>

namespace fw {

// Checks the PNG writer, a screen capture and a configuration round trip,
// writing into folder; returns the number of the first failed check (0: all passed).
int RunSelfTest(const std::wstring& folder);

}  // namespace fw
