#pragma once
// Global hotkeys as other programs see them: who holds a combination, and a
// second process that holds one.
#include <windows.h>

#include "app/unique_handle.h"
#include "test_support.h"

namespace fwtest {

// A message-only window: it receives WM_HOTKEY without showing anything.
class MessageWindow {
public:
    MessageWindow();
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};

// 0 when nobody on the desktop holds the combination, else the error the
// system gives a newcomer (1409 while it is held).
DWORD HotkeyRegistrationError(UINT key, UINT modifiers);

// Another process holding one combination until the object goes.
class HotkeyHolder {
public:
    HotkeyHolder(UINT key, UINT modifiers);
    ~HotkeyHolder() { Release(); }
    HotkeyHolder(const HotkeyHolder&) = delete;
    HotkeyHolder& operator=(const HotkeyHolder&) = delete;

    bool holding() const { return holding_; }
    // Returns the helper's exit code (0 once it has released the hotkey).
    long Release();

private:
    fw::UniqueHandle ready_;
    fw::UniqueHandle stop_;
    Process process_;
    bool holding_ = false;
};

}  // namespace fwtest
