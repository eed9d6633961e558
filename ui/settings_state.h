#pragma once
// What App keeps of the settings window. The window is hidden, not destroyed,
// when the user closes it.
#include <windows.h>

namespace fw {

struct SettingsState {
    HWND window = nullptr;
};

}  // namespace fw
