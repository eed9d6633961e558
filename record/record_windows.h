#pragma once
// The recording's two windows: the control window (status line and buttons,
// never activated by a click, which also drives the frame timer) and the thin
// frame drawn around the area. Both are kept out of screen reads where the
// system can, and placed outside the area anyway.
#include <windows.h>

#include <string>

namespace fw {

struct App;

constexpr const wchar_t* kRecordControlClass = L"FernwickRecordControl";
constexpr const wchar_t* kRecordFrameClass = L"FernwickRecordFrame";
constexpr UINT_PTR kRecordFrameTimer = 1;

// Creates and shows both windows and starts the frame timer at
// app.record.ticks' interval. Throws "record window" on failure.
void OpenRecordWindows(App& app);
void CloseRecordWindows(App& app);
void ShowRecordStatus(App& app, const std::wstring& text);
// Repaints the buttons, whose first label follows the pause.
void RefreshRecordControl(App& app);

}  // namespace fw
