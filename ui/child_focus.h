#pragma once
// Tells the settings window which of its controls took the keyboard focus,
// so that it can scroll that control into view once the focus change is over.
#include <windows.h>

namespace fw {

constexpr UINT_PTR kChildFocusSubclassId = 1;

void InstallChildFocusSubclass(HWND control);
LRESULT CALLBACK ChildFocusSubclass(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR data);

}  // namespace fw
