#pragma once
// Path and error-text helpers used by every file and registry operation.
#include <cstdint>
#include <string>

namespace fw {

// The system's text for a Win32 error (with its trailing line break), or
// "Windows error N" when the system has none.
std::wstring WindowsErrorText(uint32_t code);

// The \\?\ form of a path, so that paths over 260 characters work.
std::wstring ExtendedLengthPath(const std::wstring& path);

// Everything before the last backslash or slash; the path itself without one.
std::wstring ParentDirectory(const std::wstring& path);

// directory + "\" + name, with no second separator when directory ends in one.
std::wstring JoinPath(const std::wstring& directory, const std::wstring& name);

}  // namespace fw
