#pragma once
#include <windows.h>

#include <string>

namespace fw {

// Opens the folder that holds path in the shell, with the file selected.
void ShowFileInFolder(HWND owner, const std::wstring& path);

}  // namespace fw
