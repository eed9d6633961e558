/*
 * Words the tooltip and the greeting around a hotkey, and reads a saved file's path back out of a
 * balloon text. Without a hotkey the tooltip drops its bracket, while the greeting names the left
 * click instead.
 */
#include "app/tray_texts.h"

#include "app/hotkey_label.h"

namespace fw {
namespace {

// SavedFileOfBalloon finds the path by this prefix, so a save message must begin its line with
// exactly these characters.
constexpr std::wstring_view kSavedPrefix = L"已保存：";

}  // namespace

std::wstring CompactHotkeyLabel(const HotkeyBinding& binding) {
    if (binding.key == 0) return L"";
    // The menu's label spaces its "+" for a column; running text wants one token.
    std::wstring text = HotkeyLabel(binding);
    // Turns "Ctrl + Shift + F2" into "Ctrl+Shift+F2", going on behind each plus it has put in.
    for (size_t at = text.find(L" + "); at != std::wstring::npos; at = text.find(L" + ", at + 1)) {
        text.replace(at, 3, L"+");
    }
    return text;
}

std::wstring TrayTipText(const HotkeyBinding& regionHotkey) {
    const std::wstring hotkey = CompactHotkeyLabel(regionHotkey);
    std::wstring text = L"Fernwick 蕨影匣 · 左键框选截图";
    if (!hotkey.empty()) text += L" (" + hotkey + L")";
    return text + L" · 右键菜单";
}

std::wstring FirstRunGreetingText(const HotkeyBinding& regionHotkey) {
    const std::wstring hotkey = CompactHotkeyLabel(regionHotkey);
    return L"Fernwick 已在通知区域运行。" + (hotkey.empty() ? std::wstring(L"左键单击图标") : hotkey) +
           L" 框选截图，右键图标打开菜单。";
}

std::wstring SavedFileOfBalloon(const std::wstring& text) {
    // The saved line may follow a note on how the capture ended.
    size_t start = 0;
    // The prefix counts only at the start of a line, and the path ends at the next line break or
    // the end of the text.
    if (text.compare(0, kSavedPrefix.size(), kSavedPrefix) != 0) {
        const size_t line = text.find(L"\n" + std::wstring(kSavedPrefix));
        if (line == std::wstring::npos) return L"";
        start = line + 1;
    }
    const size_t path = start + kSavedPrefix.size();
    const size_t end = text.find(L'\n', path);
    return text.substr(path, end == std::wstring::npos ? std::wstring::npos : end - path);
}

}  // namespace fw
