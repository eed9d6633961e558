#pragma once
// The words the tray says about itself: its tooltip, the greeting of a first
// start, and which balloon names a saved file. Plain functions over values.
#include <string>

#include "config/config.h"

namespace fw {

// "Ctrl+Shift+F2": a binding as one token for running text; empty when unbound.
std::wstring CompactHotkeyLabel(const HotkeyBinding& binding);

// The icon's tooltip, naming the left click with the region hotkey (when
// there is one) and the right-click menu.
std::wstring TrayTipText(const HotkeyBinding& regionHotkey);

// The one balloon of a first start: where the program is and how to begin.
std::wstring FirstRunGreetingText(const HotkeyBinding& regionHotkey);

// The saved file a balloon text reports ("已保存：" and the path), or empty
// for every other balloon.
std::wstring SavedFileOfBalloon(const std::wstring& text);

}  // namespace fw
