#pragma once
// What App keeps of the settings window. The window is hidden, not destroyed,
// when the user closes it.
#include <windows.h>

#include <string>

namespace fw {

struct SettingsState {
    HWND window = nullptr;
    // The control that had the focus when the window was last deactivated;
    // it gets the focus back on activation, as in a dialog.
    HWND lastFocus = nullptr;
    // A control focused by a mouse press, scrolled into view once the press
    // is over, so that the click acts where it was aimed.
    HWND pendingScroll = nullptr;
    // A hotkey that could not be registered again after typing in a hotkey
    // field, named before the hotkey status until the next successful save.
    std::wstring hotkeyNote;
};

}  // namespace fw
