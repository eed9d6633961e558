#pragma once
// A file itself on the clipboard (CF_HDROP), as a file manager copies it, so
// that a GIF pastes into chat programs as the animation, not a still picture.
#include <windows.h>

#include <string>

namespace fw {

// The DROPFILES block for one path: header, the path, and two terminating nulls.
std::string FileDropBytes(const std::wstring& path);

bool CopyFileToClipboard(HWND owner, const std::wstring& path);

}  // namespace fw
