#pragma once
// Where the scrolling capture's status window goes: beside the area, so that
// it is never in the pictures, on the area's monitor first; else out of its
// way in a corner, made smaller if need be; over the area only when there is
// no other place.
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
    bool compact = false;   // the smaller layout, without the text line
    bool overArea = false;  // nowhere else: it lies over the area
};

// monitors: each monitor's work area; width and height in physical pixels of
// the monitor it ends up on are given per monitor (the DPIs may differ).
// Below the area, else above, else right, else left, on the monitor holding
// the area's centre; else in a corner of another monitor clear of the area;
// else in the corner of the area's monitor farthest from the area, at full
// size or else compact, clear of it; else inside the area at its
// bottom-right corner. compactSizes as sizes, for the compact layout.
StatusPlacement PlaceScrollStatus(const PixelRect& area, const std::vector<PixelRect>& monitors,
                                  const std::vector<StatusSize>& sizes, const std::vector<StatusSize>& compactSizes);

}  // namespace fw

namespace fw {

// The status window's layout for a DPI: its size, the text line and the
// three buttons 完成, 标注, 取消, left to right, in client pixels. The compact
// layout has the buttons only (the text line is empty).
// A design value (96-DPI units) at dpi, rounded to nearest, and a design box
// (left, top, width, height) as pixels; shared by the small status windows.
int32_t Scaled(int32_t design, int32_t dpi);
PixelRect ScaledBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dpi);

// Which of a small window's three buttons holds the client point, or -1.
int ButtonUnder(const PixelRect (&buttons)[3], int32_t x, int32_t y);

struct ScrollStatusLayout {
    StatusSize size;
    PixelRect text;
    PixelRect buttons[3];
};
ScrollStatusLayout ScrollStatusLayoutFor(int32_t dpi, bool compact = false);

}  // namespace fw
