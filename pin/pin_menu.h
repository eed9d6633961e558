#pragma once
// The right-click menu of a pin.
#include "app/unique_handle.h"

namespace fw {

enum PinMenuItem : int {
    PinMenuCopy = 1,
    PinMenuSaveAs = 2,
    PinMenuHide = 3,
    PinMenuClose = 4,
};

// A new pop-up menu: the usage hint greyed, a separator, then the four items
// in order; empty when it cannot be made.
UniqueMenu BuildPinMenu();

}  // namespace fw
