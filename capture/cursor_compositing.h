#pragma once
// The last step of composing a capture: the cursor as it was at the capture
// moment, drawn with the system's icon drawing so that colour, alpha and
// inverting cursors look as they did on the screen.
#include <windows.h>

#include <cstdint>

#include "capture/image.h"
#include "capture/pixel_rect.h"

namespace fw {

// image holds rect; (x, y) is the cursor position in physical virtual-screen
// pixels; heldBytes is what the capture entries already hold, so the scratch
// copy this needs can be refused before it is made.
void DrawCursorIntoImage(Image& image, const PixelRect& rect, uint64_t heldBytes, HICON cursor, int32_t x,
                         int32_t y);

}  // namespace fw
