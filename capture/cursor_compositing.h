#pragma once
// The cursor in a capture. Screen copies never contain it, so a private copy
// of the cursor image and its position are taken at the capture moment and
// drawn into the composed image with the system's icon drawing, which treats
// colour, alpha and inverting (mask) cursors as the screen did.
#include <windows.h>

#include <cstdint>

#include "capture/image.h"
#include "capture/pixel_rect.h"

namespace fw {

// The physical cursor position, (0, 0) when the system cannot tell.
POINT CursorPosition();

// A private copy of the cursor showing now, or null when it is hidden, has
// no image or cannot be read (the capture then goes on without it). The
// caller owns the copy.
HICON CopyCurrentCursor();

// Whether drawing the cursor into an image of this size would pass the pixel
// budget: the image and a scratch copy of it on top of heldBytes.
bool CursorFitsBudget(uint64_t heldBytes, int32_t width, int32_t height);

// image holds rect; (x, y) is the cursor position in physical virtual-screen
// pixels; heldBytes is what the capture entries already hold, so the scratch
// copy this needs can be refused before it is made. Throws "cursor pixel
// budget", "pixel budget" or "CreateDIBSection"; the image is unusable then.
// A cursor the system cannot draw (no icon information, a failed drawing) is
// left out: false, and the image is unchanged.
bool DrawCursorIntoImage(Image& image, const PixelRect& rect, uint64_t heldBytes, HICON cursor, int32_t x,
                         int32_t y);

}  // namespace fw
