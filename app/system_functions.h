#pragma once
// Functions that newer Windows versions add, resolved at run time in one place
// so that the program still starts on Windows 7. Each has its fallback beside it.
#include <windows.h>

namespace fw {

// Per-monitor v2, else per-monitor through shcore, else system DPI aware.
void MakeProcessDpiAware();

// Effective DPI of a monitor, or fallback when the system cannot tell.
int MonitorDpi(HMONITOR monitor, int fallback);

// DPI of a window, or fallback when the system cannot tell.
int DpiForWindow(HWND window, int fallback);

}  // namespace fw

