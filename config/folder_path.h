#pragma once
// Which texts are acceptable as the save folder: absolute drive or UNC paths,
// also in their \\?\ form; never relative paths or the device namespace.
#include <string>

namespace fw {

bool IsValidFolderPath(const std::wstring& path);

}  // namespace fw
