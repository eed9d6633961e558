#pragma once
// The visible rectangle of another program's top-level window, and the
// topmost such window under a point. Results are unclipped physical
// virtual-screen pixels; callers clip them to the display.
#include <windows.h>

#include <cstdint>

#include "capture/pixel_rect.h"

namespace fw {

// True when the window qualifies for capture and has a non-empty rectangle,
// which is then written to bounds (and only then).
bool WindowCaptureBounds(HWND window, PixelRect& bounds);

// The task bar or a notification-area window (IsShellTrayClass).
bool IsShellTrayWindow(HWND window);

// The bounds of the topmost qualifying window containing (x, y); all zero
// when there is none.
PixelRect WindowAtPoint(int32_t x, int32_t y);

}  // namespace fw
