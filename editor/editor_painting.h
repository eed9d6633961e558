#pragma once
#include <windows.h>

namespace fw {

struct EditorState;

// The editor's client area: background, the picture scaled to fit, and the
// dotted outline of a drag in progress.
void PaintEditor(EditorState& editor, HDC dc, const RECT& client);

}  // namespace fw
