#pragma once
// Whether a text can be stored in the configuration file and read back as
// it is: the reader refuses the whole file for a single bad code unit.
#include <string_view>

namespace fw {

// No NUL, and every surrogate in a proper high-low pair.
bool IsWellFormedUtf16(std::wstring_view text);

}  // namespace fw
