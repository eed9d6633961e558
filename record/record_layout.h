#pragma once
// Where a recording's own windows go: the control window beside the area
// (placed as the scrolling capture's status window is) and the thin frame
// around the area, outside it, so that neither is ever in a frame.
#include <cstdint>

#include "capture/pixel_rect.h"
#include "scroll/status_placement.h"

namespace fw {

// The control window's size, its text line and the buttons 暂停/继续, 停止
// and 取消, left to right, in client pixels for a DPI.
struct RecordControlLayout {
    StatusSize size;
    PixelRect text;
    PixelRect buttons[3];
};
RecordControlLayout RecordControlLayoutFor(int32_t dpi);

enum RecordControlButton : int { RecordButtonPause = 0, RecordButtonStop = 1, RecordButtonCancel = 2 };

// The frame's thickness: 2 pixels at 96 DPI, scaled with the DPI.
int32_t RecordFrameThickness(int32_t dpi);
// The frame window's rectangle: the area grown by the thickness on every side.
PixelRect RecordFrameOuter(const PixelRect& area, int32_t dpi);

}  // namespace fw
