/*
 * Builds the tray menu in three steps and runs the command picked from it. TrayMenuStateOf reduces
 * App to plain values, TrayMenuItems turns these into an ordered list, and BuildTrayMenu makes a
 * menu handle from the list. ShowTrayMenu goes through all three on each opening, so greyed items
 * follow the state of that moment.
 */
#include "app/tray_menu.h"

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/hotkey_label.h"
#include "app/hotkey_manager.h"
#include "capture/fixed_region.h"

namespace fw {
namespace {

// A "&" in a key name would otherwise become a mnemonic underline.
std::wstring EscapeAmpersands(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        escaped += c;
        // Doubled, "Ctrl + &" becomes "Ctrl + &&", which the menu draws with a single ampersand.
        if (c == L'&') escaped += L'&';
    }
    return escaped;
}

}  // namespace

TrayMenuState TrayMenuStateOf(const App& app) {
    TrayMenuState state;
    state.hotkeys = app.liveConfig.Hotkeys;
    // Greyed exactly when the settings window shows the region as no longer valid.
    state.fixedRegionValid = FixedRegionUsableNow(FixedRegionFromConfig(app.liveConfig), CurrentSnapshotOrNone());
    state.lastRegionKnown = app.lastRegion.valid;
    state.lastSavedFileKnown = !app.lastSavedPath.empty();
    state.pinsExist = !app.pins.list.empty();
    return state;
}

std::vector<TrayMenuItem> TrayMenuItems(const TrayMenuState& state, HotkeyTextFunction hotkeyText) {
    if (!hotkeyText) hotkeyText = HotkeyLabel;
    auto capture = [&](int command, const wchar_t* label, bool enabled) {
        // Finds the hotkey entry that belongs to a command. Scroll and record have action values
        // of their own; the other capture commands must be numbered from CommandRegion in the
        // order of the hotkey array, so that CommandRegion gives entry 0 and the command after it
        // entry 1.
        const int action = command == CommandScroll   ? HotkeyActionScroll
                           : command == CommandRecord ? HotkeyActionRecord
                                                      : command - CommandRegion;
        const HotkeyBinding& binding = state.hotkeys[static_cast<size_t>(action)];
        // The tab puts the hotkey text into the menu's right-hand column.
        return TrayMenuItem{command, std::wstring(label) + L"\t" + EscapeAmpersands(hotkeyText(binding)), enabled};
    };
    // An empty entry keeps command 0 and becomes a separator, so a real command must not be 0.
    return {
        capture(CommandRegion, L"区域截图", true),
        capture(CommandFullScreen, L"截全屏", true),
        capture(CommandCurrentWindow, L"当前窗口截图", true),
        capture(CommandFixedRegion, L"固定区域快截", state.fixedRegionValid),
        capture(CommandLastRegion, L"上次区域快截", state.lastRegionKnown),
        capture(CommandDelayed, L"延时截图…", true),
        capture(CommandScroll, L"滚动截图…", true),
        capture(CommandRecord, L"录制 GIF…", true),
        {},
        {CommandDefineFixed, L"设置固定区域…", true},
        {CommandOpenFolder, L"打开保存目录", true},
        {CommandShowLastFile, L"定位上次保存文件", state.lastSavedFileKnown},
        {CommandSettings, L"设置…", true},
        {CommandNotices, L"关于与第三方许可…", true},
        {CommandTogglePins, L"隐藏 / 显示全部贴图", state.pinsExist},
        {CommandCloseAllPins, L"关闭全部贴图", state.pinsExist},
        {},
        {CommandExit, L"退出", true},
    };
}

UniqueMenu BuildTrayMenu(const std::vector<TrayMenuItem>& items) {
    UniqueMenu menu(CreatePopupMenu());
    if (!menu) return menu;
    for (const TrayMenuItem& item : items) {
        if (item.command == 0) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu.get(), MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED),
                        static_cast<UINT_PTR>(item.command), item.text.c_str());
        }
    }
    return menu;
}

void ShowTrayMenu(App& app) {
    UniqueMenu menu = BuildTrayMenu(TrayMenuItems(TrayMenuStateOf(app)));
    if (!menu) return;
    // Taken before the menu makes the host the foreground window.
    HWND target = CaptureTargetWindow(app);
    POINT cursor = {};
    GetCursorPos(&cursor);
    // Unless the host is in the foreground, the menu does not close when the user clicks
    // elsewhere.
    SetForegroundWindow(app.host);
    // TPM_RETURNCMD makes the call return the picked command; 0 means that the menu closed without
    // a pick.
    const int command = static_cast<int>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x,
                                                        cursor.y, 0, app.host, nullptr));
    menu.reset();
    // The empty message makes the host's queue turn once after the menu, without which the next
    // opening may vanish at once.
    PostMessageW(app.host, WM_NULL, 0, 0);
    if (command != 0) DispatchCommand(app, command, target);
}

}  // namespace fw
