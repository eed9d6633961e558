#pragma once
// While a hotkey field of the settings window has the keyboard focus, the
// program's own hotkeys are given back to the system, so that any combination
// (one of ours included) is typed into the field instead of starting a
// capture; they are registered again when the focus leaves the fields.
#include <windows.h>

namespace fw {

struct App;

constexpr UINT_PTR kHotkeyFieldSubclassId = 2;

// For each of the settings window's hotkey controls.
void InstallHotkeyFieldSubclass(HWND control);
// Whether control is one of the settings window's hotkey fields.
bool IsSettingsHotkeyField(const App& app, HWND control);
// Registers the suspended hotkeys again; a combination the system now refuses
// is named in the settings window's status line. Nothing when none is suspended.
void ResumeHotkeysAfterTyping(App& app);

LRESULT CALLBACK HotkeyFieldSubclass(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);

}  // namespace fw
