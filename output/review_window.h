#pragma once
#include <windows.h>

#include <string>

namespace fw {

struct App;

// The window that keeps a result until the user has saved or copied it, and
// where every output problem is reported. At most one exists; the task's end
// destroys it.
void ShowReviewWindow(App& app);
// Stores the status and shows it if the window exists, without showing the window.
void SetReviewStatus(App& app, const std::wstring& text);
LRESULT CALLBACK ReviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
