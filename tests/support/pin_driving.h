#pragma once
// The pin windows of a running program, found and used from outside as a
// user would: right-click menu, message boxes.
#include <windows.h>

#include <string>
#include <vector>

#include "capture/pixel_rect.h"

namespace fwtest {

// The program's pin windows in Z order, the hidden ones too unless visibleOnly.
std::vector<HWND> PinWindows(DWORD pid, bool visibleOnly = false);
// Waits until process pid shows count pin windows.
bool WaitForVisiblePins(DWORD pid, size_t count, int timeoutMs = 10000);

// The client area of a window in screen coordinates.
fw::PixelRect ClientOnScreen(HWND window);

// Right-clicks the middle of the pin and picks the item-th command of its
// menu (counted from 1, below the usage line) with the keyboard; false when
// no menu opened.
bool ChoosePinMenuItem(HWND pin, int item);


}  // namespace fwtest
