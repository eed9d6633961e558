#pragma once
// The settings window: every option of the configuration on one scrollable
// page, applied together with the hotkeys, the logon entry and the file.
#include <windows.h>

namespace fw {

struct App;

// Control ids; 110 … 117 are the hotkeys of the eight actions in action order.
enum SettingsControlId : int {
    SettingsSave = IDOK,
    SettingsClose = IDCANCEL,
    SettingsStartupTray = 101,
    SettingsAutoRun = 102,
    SettingsFirstHotkey = 110,
    SettingsFolder = 120,
    SettingsBrowse = 121,
    SettingsPattern = 122,
    SettingsSaveMode = 123,
    SettingsAfterCopy = 124,
    SettingsIncludeCursor = 125,
    SettingsFullVirtual = 126,
    SettingsSnap = 127,
    SettingsDelay = 128,
    SettingsDelayMode = 129,
    SettingsFixedAbsolute = 130,
    SettingsFixedStatus = 131,
    SettingsDefineFixed = 132,
    SettingsEnterFixed = 133,
    SettingsDefaultHotkeys = 134,
    SettingsNotices = 135,
    SettingsAdjustFixed = 136,
    SettingsHotkeyStatus = 137,
    SettingsRecordFps = 138,
    SettingsRecordSeconds = 139,
};

constexpr const wchar_t* kSettingsTitle = L"Fernwick 蕨影匣 · 设置";
constexpr const wchar_t* kSettingsSavedText = L"设置已保存。";
constexpr const wchar_t* kSettingsBusyText = L"请先完成或取消当前截图，再保存设置。";
constexpr const wchar_t* kSettingsFailedText = L"设置处理失败，请检查输入。";

// Shows the settings window, creating it when it does not exist.
void OpenSettings(App& app);
// Shows the window that a capture hid again where it was, without taking the
// foreground from the window the user is in now.
void ShowSettingsWithoutActivation(App& app);
// Reads, validates and commits every setting; false (after telling the user
// when there is something to tell) when nothing was changed.
bool ApplySettings(App& app);
// The fixed-region and hotkey status lines; nothing without the window.
void RefreshSettingsStatus(App& app);
// After the fixed region was stored elsewhere: the absolute-coordinates box
// follows the live configuration and the status lines are refreshed.
void SyncSettingsWithFixedRegion(App& app);
// Places the controls for the current scroll offsets and sets the bars.
void LayoutSettings(App& app, HWND window);
LRESULT CALLBACK SettingsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
