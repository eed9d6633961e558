#pragma once
// The notification-area icon: add, re-add after a shell restart, remove,
// balloons, and decoding of its callback.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace fw {

struct App;

// The full-size structure (with the balloon icon) that the shell expects.
static_assert(sizeof(void*) != 4 || sizeof(NOTIFYICONDATAW) == 956, "notification data must be the 956-byte form");

bool AddTrayIcon(App& app);
void RemoveTrayIcon(App& app);
// On "TaskbarCreated" and on each tick of the retry timer.
void ReaddTrayIcon(App& app);
void ShowTrayBalloon(const std::wstring& text, bool error);
// Takes our own balloon off the screen before the screen is read, so that no
// capture shows it; true when one may have been showing (the caller then
// waits for the compositor to present the screen without it).
bool WithdrawTrayBalloon(App& app);
// The balloon that tells what became of the result, after the task's note
// (how the capture ended), which it says only once.
void ShowResultBalloon(App& app, const std::wstring& text);
// The tooltip again after the region hotkey changed.
void RefreshTrayTip(App& app);

// The first 255 characters: what fits the balloon text field.
std::wstring BalloonText(const std::wstring& text);

struct TrayEvent {
    UINT iconId;
    UINT event;
};
// Where the icon id and the event sit in the callback depends on whether the
// shell took version 4.
TrayEvent DecodeTrayCallback(bool version4, WPARAM wParam, LPARAM lParam);

enum class TrayAction { None, Menu, RegionCapture, BalloonClick };
TrayAction TrayActionFor(bool version4, UINT event);

void OnTrayCallback(App& app, WPARAM wParam, LPARAM lParam);

}  // namespace fw
