#pragma once
// The tray menu: its items for a given state (plain data, testable), the
// menu handle built from them, and showing it at the cursor.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "app/unique_handle.h"
#include "config/config.h"

namespace fw {

struct App;

struct TrayMenuState {
    std::array<HotkeyBinding, kHotkeyCount> hotkeys;
    bool fixedRegionValid = false;
    bool lastRegionKnown = false;
    bool lastSavedFileKnown = false;
    bool pinsExist = false;
};

struct TrayMenuItem {
    int command = 0;  // 0: separator
    std::wstring text;
    bool enabled = true;
};

TrayMenuState TrayMenuStateOf(const App& app);
using HotkeyTextFunction = std::wstring (*)(const HotkeyBinding&);
// The hotkey texts come from the configuration, not from what is registered.
std::vector<TrayMenuItem> TrayMenuItems(const TrayMenuState& state, HotkeyTextFunction hotkeyText = nullptr);
UniqueMenu BuildTrayMenu(const std::vector<TrayMenuItem>& items);
void ShowTrayMenu(App& app);

}  // namespace fw
