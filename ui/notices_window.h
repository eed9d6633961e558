#pragma once
// The about window: program title and version, then the licence notices of
// the runtime libraries linked into the program.
#include <windows.h>

namespace fw {

struct App;

// Raises the open window, or builds it from the executable's notices.
void OpenNotices(App& app);
LRESULT CALLBACK NoticesWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
