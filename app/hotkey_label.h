#pragma once
#include <string>

#include "config/config.h"

namespace fw {

// "Ctrl + Shift + A" style text of a binding; "未设置" when unbound.
std::wstring HotkeyLabel(const HotkeyBinding& binding);

}  // namespace fw
