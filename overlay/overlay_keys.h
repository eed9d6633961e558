#pragma once
// What a key pressed in the overlay means, and the key panel that lists
// every key. Whether an action applies (a selection exists, the mode) is the
// overlay's decision; this only names the action.
#include <windows.h>

#include <span>

namespace fw {

enum class OverlayKeyAction : int {
    None,
    Escape,          // drop the keyboard handle, else cancel
    Confirm,         // Enter
    PickWindow,      // Space
    Coordinates,     // N
    Annotate,        // E
    Pin,             // P
    Scroll,          // L
    Record,          // G
    SaveAs,          // Ctrl+S
    ToggleSnap,      // S
    Copy,            // Ctrl+C
    CopyColourHex,   // C
    CopyColourRgb,   // Shift+C
    NextHandle,      // Tab
    PreviousHandle,  // Shift+Tab
    Nudge,           // arrows, 1 pixel
    NudgeFar,        // Shift+arrows, 10 pixels
    KeyPanel,        // F1
};

OverlayKeyAction OverlayKeyActionFor(WPARAM key, bool ctrl, bool shift);

// A typed character that means an action: "?" shows the key panel too.
OverlayKeyAction OverlayCharActionFor(wchar_t character);

struct OverlayKeyHelpLine {
    const wchar_t* keys;
    const wchar_t* action;
};
// The key panel's lines, keys and what they do.
std::span<const OverlayKeyHelpLine> OverlayKeyHelp();

}  // namespace fw
