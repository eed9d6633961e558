#pragma once
#include <windows.h>

namespace fw {

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
