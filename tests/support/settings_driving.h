#pragma once
// The settings and coordinate windows of a running program, and the
// information boxes they show, driven from outside.
#include <windows.h>

#include <string>

namespace fwtest {

// A top-level window of process pid once it is shown: the program shows its
// windows after their controls exist.
HWND WaitForShownWindow(const wchar_t* className, const wchar_t* title, DWORD pid, int timeoutMs = 10000);
// The visible settings window of process pid.
HWND WaitForSettingsWindow(DWORD pid, int timeoutMs = 10000);

// Waits for the program's message box, returns its text and answers it with
// the button answer (OK for information boxes); empty when no box appears.
std::wstring TakeMessageBox(DWORD pid, int answer = IDOK, int timeoutMs = 10000);

// Clicks a button or check box of a visible window, brought to the front.
void ClickControl(HWND window, int id);
// Clicks a check box until it shows state: a click posted while the window is
// busy with the previous save can be lost under Wine.
bool ClickCheckBoxTo(HWND window, int id, UINT state);
// Gives a control the keyboard focus with a real mouse click, for typing.
void FocusControl(HWND window, int id);
// Sets a hotkey control's value (virtual key low byte, HOTKEYF_* high byte).
void SetHotkeyControl(HWND window, int id, WORD value);
std::wstring ControlText(HWND window, int id);

// Saves a picture of the whole display as name.png into the folder named by
// FW_SCREENSHOT_DIR, when that is set; for looking at windows by eye.
void SaveScreenshotIfAsked(const std::wstring& name);

}  // namespace fwtest
