/*
 * Gathers the numbers and names on which the host window, hotkeys, tray and startup code must
 * agree. Timer, hotkey and command ids reach the host window as message parameters, and its
 * procedure picks the receiver by them. Startup uses the mutex name to detect a running instance,
 * and the class and title to find its window.
 */
#pragma once
// Messages, timers, commands and ids that cross the host's subsystems.
#include <windows.h>

namespace fw {

constexpr UINT WM_TRAY_CALLBACK = WM_APP + 1;
constexpr UINT WM_FOREGROUND_CHANGED = WM_APP + 4;
constexpr UINT WM_BEGIN_CAPTURE = WM_APP + 6;
constexpr UINT WM_CONTROL_FOCUSED = WM_APP + 7;

constexpr UINT_PTR TIMER_CLIPBOARD_RETRY = 12;
constexpr UINT_PTR TIMER_TRAY_RETRY = 13;
constexpr UINT_PTR TIMER_SAVE_POLL = 14;

// Both ids lie below kFirstHotkeyId (100), where the hotkey manager starts counting upward, so the
// two owners cannot collide.
constexpr int HOTKEY_ID_CANCEL = 99;
constexpr int HOTKEY_ID_RECORD_STOP = 98;  // G while a recording runs
constexpr UINT kTrayIconId = 1;

enum HostCommand : int {
    // The first six values must stay consecutive and in HotkeyAction order, because
    // CommandForHotkeyAction adds the action index to this one.
    CommandRegion = 1000,
    CommandFixedRegion = 1001,
    CommandFullScreen = 1002,
    CommandLastRegion = 1003,
    CommandCurrentWindow = 1004,
    CommandDelayed = 1005,
    CommandDefineFixed = 1006,
    CommandOpenFolder = 1007,
    CommandShowLastFile = 1008,
    CommandSettings = 1009,
    CommandExit = 1010,
    CommandNotices = 1030,
    CommandDefineFixedPreset = 1031,
    CommandTogglePins = 1035,
    CommandCloseAllPins = 1036,
    CommandScroll = 1040,
    CommandRecord = 1041,
};

constexpr const wchar_t* kProductTitle = L"Fernwick 蕨影匣";
constexpr const wchar_t* kHostClass = L"FernwickHost";
constexpr const wchar_t* kHostTitle = L"Fernwick";
constexpr const wchar_t* kInstanceMutexName = L"Local\\Fernwick.Portable.1";

}  // namespace fw
