/*
 * Finds the window at a point and clips it to the virtual bounds, directly or as a picker for
 * drags.
 */
#include "overlay/window_picking.h"

#include "capture/window_bounds.h"

namespace fw {

PixelRect PickWindowUnderCursor(int32_t x, int32_t y, const PixelRect& virtualBounds) {
    return ClipWindowToBounds(WindowAtPoint(x, y), virtualBounds);
}

WindowPicker LiveWindowPicker(const PixelRect& virtualBounds) {
    // The bounds are captured by copy, so the picker may outlive the caller's rectangle.
    return [virtualBounds](int32_t x, int32_t y) {
        return PickWindowUnderCursor(x, y, virtualBounds);
    };
}

}  // namespace fw
