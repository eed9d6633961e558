#pragma once
// The state of one scrolling capture, held by App. The task stays Capturing
// while it runs.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "app/unique_handle.h"
#include "capture/dib_surface.h"
#include "capture/pixel_rect.h"
#include "scroll/stitcher.h"

namespace fw {

enum class ScrollPhase : int { FirstRead, Notch, Settle };

struct ScrollCaptureState {
    bool startOnConfirm = false;  // the selection was opened for a scrolling capture
    bool running = false;
    PixelRect area;
    HWND status = nullptr;
    bool statusOverArea = false;  // no room beside the area: hidden for every read
    UniqueGdiObject font;
    POINT savedCursor = {};
    HWND scrollBarWindow = nullptr;  // the window whose vertical scroll bar is read, if any
    ScrollPhase phase = ScrollPhase::FirstRead;
    DWORD phaseStart = 0;
    int32_t notches = 0;       // sent since the last stitched read
    bool everNotched = false;
    int32_t idleSteps = 0;     // steps in a row that added nothing
    bool everMoved = false;
    std::unique_ptr<DibSurface> read;       // the newest read of the area
    std::unique_ptr<DibSurface> candidate;  // the read before it, while settling
    bool candidateSettling = false;         // candidate was read after the last notch
    std::unique_ptr<DibSurface> stitched;   // the last read given to the stitcher
    std::unique_ptr<StitchState> stitch;
};

}  // namespace fw
