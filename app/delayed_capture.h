#pragma once
// The countdown before a delayed capture: a one-second timer on the host
// window, its text in the review window, and Esc held as a global hotkey so
// that it cancels from any program.
#include <windows.h>

#include <string>

namespace fw {

struct App;

constexpr UINT_PTR kFirstCountdownTimerId = 1001;

std::wstring CountdownText(int remaining, bool escRegistered);
// The capture a countdown of this mode ends in.
int CommandForDelayMode(int delayMode);

// Starts the countdown of the task just requested (TaskState Requested).
void StartCountdown(App& app);
void OnCountdownTick(App& app, UINT_PTR timerId);
// The global Esc pressed during the countdown.
void OnCancelHotkey(App& app);
// Kills the countdown timer and gives Esc back to the other programs.
void StopCountdown(App& app);

}  // namespace fw
