#pragma once
// A 256-colour palette for a frame part with more colours than that, by
// median cut over a 15-bit colour histogram, and the part mapped onto it with
// Floyd-Steinberg error diffusion. Integer arithmetic throughout, so the
// result is the same for the same pixels on every build.
#include <cstdint>
#include <vector>

#include "capture/image.h"
#include "capture/pixel_rect.h"

namespace fw {

// At most maxColours colours (0x00RRGGBB), each the mean of the pixels in its box.
std::vector<uint32_t> MedianCutPalette(const Image& frame, const PixelRect& rect, size_t maxColours);

// One index into palette per pixel of rect, rows top-down.
void DitherToPalette(const Image& frame, const PixelRect& rect, const std::vector<uint32_t>& palette,
                     std::vector<uint8_t>& indices);

}  // namespace fw
