#pragma once
// Where a new pin opens: over the pixels it shows, as plain arithmetic over
// rectangles so that layouts of several monitors can be tried with data.
#include <cstdint>
#include <vector>

#include "capture/display_snapshot.h"
#include "capture/pixel_rect.h"

namespace fw {

// How far the window's frame reaches beyond its client area on each side.
struct PinFrameInsets {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The work area of the monitor that shows most of target (the first monitor,
// the primary, when target lies on none).
PixelRect PinWorkArea(const PixelRect& target, const std::vector<MonitorInfo>& monitors);

// The pin's window rectangle: its client area exactly over target and the
// frame around it; moved into the work area when it does not fit there, and
// when even its size does not fit, shrunk from the image's size as a pin
// without a place would be.
PixelRect PinWindowRect(const PixelRect& target, int32_t imageWidth, int32_t imageHeight, const PixelRect& work,
                        const PinFrameInsets& insets);

}  // namespace fw
