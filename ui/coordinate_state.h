#pragma once
// What App keeps of the coordinate entry window while it is open.
#include <windows.h>

namespace fw {

struct CoordinateState {
    HWND window = nullptr;
};

}  // namespace fw
