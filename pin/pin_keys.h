#pragma once
// What a key pressed in a pin means.
#include <windows.h>

namespace fw {

enum class PinKeyAction : int { None, Close, Copy };

// Esc closes the pin, Ctrl+C copies its original pixels.
PinKeyAction PinKeyActionFor(WPARAM key, bool ctrl);

// The pin's usage hint: the menu's first line and the tooltip.
inline constexpr const wchar_t* kPinUsageHint = L"滚轮缩放 · Ctrl+滚轮透明度 · 双击或 Esc 关闭 · Ctrl+C 复制";

}  // namespace fw
