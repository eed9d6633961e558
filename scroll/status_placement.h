#pragma once
// Where the scrolling capture's status window goes: beside the area, so that
// it is never in the pictures, on the area's monitor first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/pixel_rect.h"

namespace fw {

struct StatusSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct StatusPlacement {
    PixelRect rect;
    size_t monitor = 0;     // index into the monitors given
    bool overArea = false;  // no room beside it: hide the window while reading
};

// monitors: each monitor's work area; width and height in physical pixels of
// the monitor it ends up on are given per monitor (the DPIs may differ).
// Below the area, else above, else right, else left, on the monitor holding
// the area's centre; else in a corner of another monitor clear of the area;
// else inside the area at its bottom-right corner.
StatusPlacement PlaceScrollStatus(const PixelRect& area, const std::vector<PixelRect>& monitors,
                                  const std::vector<StatusSize>& sizes);

}  // namespace fw

namespace fw {

// The status window's layout for a DPI: its size, the text line and the
// three buttons 完成, 标注, 取消, left to right, in client pixels.
struct ScrollStatusLayout {
    StatusSize size;
    PixelRect text;
    PixelRect buttons[3];
};
ScrollStatusLayout ScrollStatusLayoutFor(int32_t dpi);

}  // namespace fw
