#pragma once
// What a key pressed in the editor means. The message loop hands these keys
// to the editor instead of letting the focused control (a chooser's type-ahead,
// a button) turn them into characters.
#include <windows.h>

namespace fw {

enum class EditorKeyAction : int {
    None,
    Cancel,  // Esc
    Undo,
    Redo,
    Save,    // Enter
    SaveAs,  // Ctrl+S
    Copy,    // Ctrl+C
    Delete,  // the selected mark
    Tool,    // a tool letter
    ZoomIn,  // Ctrl+=
    ZoomOut, // Ctrl+−
    ZoomFit, // Ctrl+0
    Zoom100, // Ctrl+1
};

struct EditorKey {
    EditorKeyAction action = EditorKeyAction::None;
    int tool = -1;  // the tool chooser's index, for Tool
};

// The text box keeps every key for its own editing (Esc leaves it through
// the dialog navigation); elsewhere letters choose tools only without Ctrl.
EditorKey EditorKeyFor(WPARAM key, bool ctrl, bool textBoxFocused);

}  // namespace fw
