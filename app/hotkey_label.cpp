/*
 * Turns a hotkey binding into the text shown to the user. HotkeyLabel writes the modifiers in a
 * fixed order, and KeyName adds the key from the first source that knows it: the fixed table, the
 * character itself, the F-key number, or the system's name.
 */
#include "app/hotkey_label.h"

#include <windows.h>

namespace fw {
namespace {

// Names that read better than the system's, or that the system spells
// differently across keyboard layouts.
const wchar_t* FixedKeyName(int key) {
    switch (key) {
        case 0x13: return L"Pause";
        case 0x21: return L"Page Up";
        case 0x22: return L"Page Down";
        case 0x23: return L"End";
        case 0x24: return L"Home";
        case 0x25: return L"Left";
        case 0x26: return L"Up";
        case 0x27: return L"Right";
        case 0x28: return L"Down";
        case 0x2C: return L"Print Screen";
        case 0x2D: return L"Insert";
        case 0x2E: return L"Delete";
        case 0x90: return L"Num Lock";
        default: return nullptr;
    }
}

// The high byte of the scan value marks an extended key, which GetKeyNameTextW expects as bit 24
// beside the scan code in bits 16 to 23. For example, 0xE01D becomes 0x011D0000. A key without a
// name falls back to its decimal code.
std::wstring SystemKeyName(int key) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC_EX);
    if (scan != 0) {
        LONG param = static_cast<LONG>((scan & 0xFF) << 16);
        if ((scan >> 8) == 0xE0) param |= 1 << 24;
        wchar_t name[128] = {};
        const int length = GetKeyNameTextW(param, name, 128);
        if (length > 0) return std::wstring(name, static_cast<size_t>(length));
    }
    return L"VK " + std::to_wstring(key);
}

std::wstring KeyName(int key) {
    if (const wchar_t* fixed = FixedKeyName(key)) return fixed;
    // Virtual key codes of digits and letters equal their character codes, so 0x41 gives "A".
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A)) return std::wstring(1, wchar_t(key));
    // 0x70 - 0x6F is 1, giving F1; 0x87 gives F24.
    if (key >= 0x70 && key <= 0x87) return L"F" + std::to_wstring(key - 0x6F);
    return SystemKeyName(key);
}

}  // namespace

std::wstring HotkeyLabel(const HotkeyBinding& binding) {
    if (binding.key == 0) return L"未设置";
    std::wstring text;
    if (binding.modifiers & MOD_CONTROL) text += L"Ctrl + ";
    if (binding.modifiers & MOD_SHIFT) text += L"Shift + ";
    if (binding.modifiers & MOD_ALT) text += L"Alt + ";
    return text + KeyName(binding.key);
}

}  // namespace fw
