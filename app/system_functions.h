#pragma once
// Functions that newer Windows versions add, resolved at run time in one place
// so that the program still starts on Windows 7. Each has its fallback beside it.
#include <windows.h>

namespace fw {

// A DLL from the system folder only, never from the program's folder or the
// current directory, where a planted copy could sit (a portable program is
// often started from Downloads). Null when the system folder has none.
HMODULE LoadSystemLibrary(const wchar_t* name);
// The same with the choice made explicit: searchFlagSupported tells whether
// the loader knows the system-folder-only flag (it arrived together with
// SetDefaultDllDirectories); without it the full system path is loaded.
HMODULE LoadSystemLibrary(const wchar_t* name, bool searchFlagSupported);

// Per-monitor v2, else per-monitor through shcore, else system DPI aware.
void MakeProcessDpiAware();

// Effective DPI of a monitor, or fallback when the system cannot tell.
int MonitorDpi(HMONITOR monitor, int fallback);

// DPI of a window, or fallback when the system cannot tell.
int DpiForWindow(HWND window, int fallback);

// Keeps a window of ours out of every screen read (Windows 10 2004 and
// later); false where the system cannot, and the caller must keep the window
// out of the area read instead.
bool ExcludeFromScreenReads(HWND window);

}  // namespace fw

