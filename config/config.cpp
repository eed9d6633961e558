/*
 * Supplies the defaults and checks behind the settings: built-in hotkeys, the program's own path
 * and folder, and the rule for usable hotkeys.
 */
#include "config/config.h"

#include <windows.h>

#include <vector>

namespace fw {

HotkeyBinding DefaultHotkey(int slot) {
    constexpr int32_t kCtrlShift = MOD_CONTROL | MOD_SHIFT;
    switch (slot) {
        case 0: return {VK_F2, kCtrlShift};
        case 1: return {VK_F3, kCtrlShift};
        case 2: return {VK_F4, kCtrlShift};
        default: return {0, 0};
    }
}

std::wstring ExecutablePath() {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A length equal to the buffer size means the path was cut off; that and a failure (0) both
    // give an empty string.
    return std::wstring(buffer.data(), length < buffer.size() ? length : 0);
}

std::wstring ExecutableDirectory() {
    const std::wstring path = ExecutablePath();
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

bool IsValidHotkeyBinding(int64_t key, int64_t modifiers) {
    if (key < 0 || modifiers < 0) return false;
    // Key 0 is valid only as {0, 0}, the empty binding DefaultHotkey returns from slot 3 on.
    if (key == 0) return modifiers == 0;
    if (modifiers >= 8 || key >= 256) return false;
    if (key == VK_F12 || key == VK_ESCAPE || key == VK_LWIN || key == VK_RWIN) return false;
    return modifiers != 0 || key == VK_SNAPSHOT;
}

}  // namespace fw
