#pragma once
#include <span>

namespace fw {

struct ToolbarButton {
    int command;
    const wchar_t* label;
};

// The toolbar's buttons, left to right, for the normal and the
// fixed-definition mode.
std::span<const ToolbarButton> ToolbarButtons(bool fixedDefinition);

}  // namespace fw
