#pragma once
// The live window under the cursor for the overlay's outline and snapping.
#include <cstdint>

#include "capture/pixel_rect.h"
#include "overlay/selection_geometry.h"

namespace fw {

// Walks the top-level windows as they are now (not as they were when the
// screen was frozen); the overlay's own windows never qualify. The result
// is clipped to the virtual bounds and all zero when no window is found.
PixelRect PickWindowUnderCursor(int32_t x, int32_t y, const PixelRect& virtualBounds);

// The same walk as a picker for UpdateSelectionDrag.
WindowPicker LiveWindowPicker(const PixelRect& virtualBounds);

}  // namespace fw
