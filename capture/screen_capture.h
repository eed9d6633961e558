#pragma once
// Reading the screen in two stages: every monitor into its own surface (with
// a darkened copy for the selection overlay), then any rectangle composed
// from those surfaces into one image.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "capture/dib_surface.h"
#include "capture/display_snapshot.h"
#include "capture/image.h"
#include "capture/pixel_rect.h"

namespace fw {

struct MonitorCapture {
    MonitorInfo monitor;
    PixelRect captured;                  // the screen area held by surface; never empty
    std::unique_ptr<DibSurface> surface;  // alpha 255
    std::unique_ptr<DibSurface> dimmed;   // overlay mode only
};

// Reads every monitor of the snapshot: all of it when overlay is set (with a
// dimmed copy; rect is ignored), otherwise only the part inside rect. Entries
// follow the snapshot's order; monitors outside rect get none. Throws
// "pixel budget", "pixel budget exceeded", "GetDC", "CreateDIBSection",
// "BitBlt/GdiFlush" or std::bad_alloc; nothing stays allocated then.
std::vector<MonitorCapture> CaptureMonitors(const DisplaySnapshot& snapshot, bool overlay, const PixelRect& rect);

// A new image of rect from the captures' undimmed surfaces; what no capture
// covers is opaque black, and where captures overlap the later one wins. With
// a cursor icon, the cursor is drawn at (cursorX, cursorY). The captures are
// left as they were, so one capture can be composed many times.
ImagePtr ComposeCapture(const std::vector<MonitorCapture>& captures, const PixelRect& rect, HICON cursorIcon,
                        int32_t cursorX, int32_t cursorY);

}  // namespace fw
