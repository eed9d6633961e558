#pragma once
#include <windows.h>

namespace fw {

struct App;

// Shows the settings window, creating it when it does not exist.
void OpenSettings(App& app);
LRESULT CALLBACK SettingsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
