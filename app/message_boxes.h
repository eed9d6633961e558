#pragma once
#include <windows.h>

#include <string>

namespace fw {

// Yes/No question titled with the product name, No as the default; true only
// for Yes. Owned by the given window, else by the host window.
bool AskYesNo(const std::wstring& text, HWND owner = nullptr);
// Information box with an OK button; same owner rule.
void ShowInfo(const std::wstring& text, HWND owner = nullptr);
// ShowInfo that stays above topmost windows such as the selection overlay,
// which would otherwise hide a box owned by the hidden host.
void ShowInfoOnTop(const std::wstring& text, HWND owner = nullptr);

}  // namespace fw
