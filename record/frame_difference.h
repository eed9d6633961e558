#pragma once
// Where one frame differs from the one before: the smallest rectangle that
// holds every changed pixel.
#include "capture/image.h"
#include "capture/pixel_rect.h"

namespace fw {

// Both frames have the same size. An empty rectangle when they are equal.
PixelRect ChangedRect(const Image& previous, const Image& current);

}  // namespace fw
