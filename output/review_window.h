#pragma once
#include <windows.h>

#include <string>

namespace fw {

struct App;

// The window that keeps a result the user still has to decide about. For now
// it shows the status and the image's size; closing it ends the task.
void SetReviewStatus(App& app, const std::wstring& text);
void ShowReviewWindow(App& app);
LRESULT CALLBACK ReviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
