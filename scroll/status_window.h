#pragma once
// The small window that shows a scrolling capture's progress and ends it. It
// is never activated, so the scrolled window keeps the keyboard and the wheel.
#include <windows.h>

#include <cstdint>

namespace fw {

struct App;

constexpr const wchar_t* kScrollStatusClass = L"FernwickScrollStatus";
constexpr UINT_PTR kScrollStepTimer = 1;
constexpr UINT kScrollStepMs = 30;

enum ScrollStatusButton : int { ScrollStatusDone = 0, ScrollStatusAnnotate = 1, ScrollStatusCancel = 2 };

// Creates and shows the window beside the area (see PlaceScrollStatus) and
// starts the step timer on it. Throws "status window" on failure.
void OpenScrollStatus(App& app);
void CloseScrollStatus(App& app);
void ShowScrollStatusRows(App& app, int32_t rows);
// Puts the window back on top: the scrolled window comes to the front after
// it was shown, at a time of its own.
void RaiseScrollStatus(App& app);

}  // namespace fw
