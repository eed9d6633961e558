#pragma once
// The state of one scrolling capture, held by App. The task stays Capturing
// while it runs.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/unique_handle.h"
#include "capture/dib_surface.h"
#include "capture/pixel_rect.h"
#include "scroll/scroll_end.h"
#include "scroll/stitcher.h"

namespace fw {

// FirstRead: the area before any notch. Notch: the next tick sends one.
// Settle: reads after a notch until they stop changing. Confirm: one more
// read at the same place before the picture is handed on.
enum class ScrollPhase : int { FirstRead, Notch, Settle, Confirm };

struct ScrollCaptureState {
    bool startOnConfirm = false;  // the selection was opened for a scrolling capture
    bool running = false;
    PixelRect area;
    HWND status = nullptr;
    bool statusHiddenForReads = false;  // no place outside the area and no exclusion from capture
    bool statusCompact = false;         // the smaller layout, for want of room
    UniqueGdiObject font;
    POINT savedCursor = {};
    HWND scrollBarWindow = nullptr;  // the window whose vertical scroll bar is read, if any
    ScrollPhase phase = ScrollPhase::FirstRead;
    DWORD phaseStart = 0;
    DWORD lastChange = 0;      // when the reads of this phase last differed
    DWORD quietMs = 0;         // how long they must stay alike: grows for a window that paints late
    bool waitLengthened = false;  // the last step lengthened quietMs
    DWORD readAfter = 0;       // a step read again is not read before this tick
    int32_t retries = 0;       // reads again of a step that did not match
    int32_t notches = 0;       // sent since the last stitched read
    bool everNotched = false;
    int32_t idleSteps = 0;     // steps in a row that added nothing
    bool everMoved = false;
    ScrollEnd ending = ScrollEnd::ByUser;  // why it stops, while the last read confirms the picture
    bool annotateAtEnd = false;
    std::unique_ptr<DibSurface> read;       // the newest read of the area
    std::unique_ptr<DibSurface> candidate;  // the read before it, while settling
    bool candidateSettling = false;         // candidate was read in this phase
    std::unique_ptr<DibSurface> stitched;   // the last read given to the stitcher
    std::unique_ptr<DibSurface> statusLook; // the status window as shown, to tell that a hidden one is gone
    std::unique_ptr<StitchState> stitch;
};

}  // namespace fw
