#pragma once
// What App keeps of the coordinate entry window while it is open.
#include <windows.h>

#include "capture/pixel_rect.h"

namespace fw {

struct CoordinateState {
    HWND window = nullptr;
    bool fixedMode = false;  // edits the fixed region, not the overlay's selection
    PixelRect initial;       // the rectangle the window was opened with
};

}  // namespace fw
