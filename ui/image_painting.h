#pragma once
// Drawing a whole fw::Image into a rectangle of a device context.
#include <windows.h>

#include "capture/image.h"

namespace fw {

// Stretched with halftone filtering, so that scaled-down pictures stay legible.
void PaintImageStretched(HDC dc, const Image& image, const RECT& destination);

}  // namespace fw
