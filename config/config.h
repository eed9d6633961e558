#pragma once
// Every user setting in one value type. Field names are the INI key names.
#include <array>
#include <cstdint>
#include <string>

#include "capture/pixel_rect.h"

namespace fw {

enum SaveModeValue : int32_t { SaveModeAuto = 0, SaveModeAskPath = 1, SaveModeCopyOnly = 2 };
enum AfterCopyValue : int32_t { AfterCopyNone = 0, AfterCopyImage = 1, AfterCopyPath = 2 };
enum DelayModeValue : int32_t { DelayModeRegion = 0, DelayModeWindow = 1, DelayModeFullScreen = 2 };

struct HotkeyBinding {
    int32_t key = 0;        // virtual-key code; 0 means no hotkey in this slot
    int32_t modifiers = 0;  // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4
    friend bool operator==(const HotkeyBinding&, const HotkeyBinding&) = default;
};

constexpr int kHotkeyCount = 8;
constexpr const wchar_t* kDefaultPattern = L"shot_{yyyy}{MM}{dd}_{HH}{mm}{ss}_{fff}.png";

// The default binding of each hotkey slot (region, fixed, full screen, last,
// window, delayed, scrolling, GIF recording).
HotkeyBinding DefaultHotkey(int slot);

// The running executable's full path, and the folder holding it (the default
// save folder).
std::wstring ExecutablePath();
std::wstring ExecutableDirectory();

struct Config {
    bool StartupTray = true;
    bool AutoRun = false;
    bool IncludeCursor = false;
    bool FullVirtual = false;
    bool FixedAbsolute = false;
    bool Snap = false;
    int32_t SaveMode = SaveModeAuto;
    int32_t AfterCopy = AfterCopyNone;
    int32_t Delay = 3;
    int32_t DelayMode = DelayModeRegion;
    int32_t RecordFps = 15;      // GIF recording: 10, 15, 20 or 30 frames a second
    int32_t RecordSeconds = 60;  // GIF recording: longest duration, 5 to 600 seconds
    std::wstring Folder = ExecutableDirectory();
    std::wstring Pattern = kDefaultPattern;
    std::array<HotkeyBinding, kHotkeyCount> Hotkeys = {DefaultHotkey(0), DefaultHotkey(1), DefaultHotkey(2),
                                                       DefaultHotkey(3), DefaultHotkey(4), DefaultHotkey(5),
                                                       DefaultHotkey(6), DefaultHotkey(7)};
    bool FixedValid = false;
    bool FixedMode = false;
    PixelRect FixedRect;
    PixelRect Anchor;
    std::wstring Identity;
    std::wstring Signature;
    int32_t Dpi = 0;
    int32_t Rotation = 0;

    friend bool operator==(const Config&, const Config&) = default;
};

// Whether a key and modifier pair may be used as a global hotkey.
bool IsValidHotkeyBinding(int64_t key, int64_t modifiers);

}  // namespace fw
