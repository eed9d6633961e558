#pragma once
// Keeping the program's dialog-like windows reachable when the displays
// change: the decision over plain rectangles, and its application.
#include <windows.h>

namespace fw {

struct App;

// Where a window goes so that it lies in the work area of its monitor: moved
// as little as possible; a window larger than the work area is cut to it when
// cutToFit is set (a window that scrolls its content), else it keeps its size
// with its top-left corner in the work area, so that its caption stays in reach.
RECT PlaceInWorkArea(const RECT& window, const RECT& work, bool cutToFit);

// Moves the settings, review and coordinate windows, when they exist, into
// the work area of the monitor nearest to each; the settings window is cut.
void KeepDialogsInWorkArea(App& app);

}  // namespace fw
