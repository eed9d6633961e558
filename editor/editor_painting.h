#pragma once
#include <windows.h>

namespace fw {

struct EditorState;

// The editor's client area: background, the picture scaled to fit, and the
// dotted outline of a drag in progress; dpi is the one the window is laid out for.
void PaintEditor(EditorState& editor, HDC dc, const RECT& client, int dpi = 96);

}  // namespace fw
