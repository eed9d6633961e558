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

// Tables kept from one frame part to the next. Made afresh for every frame,
// blocks this large cost more in page faults (under Wine especially) than
// the work done in them. Their contents never carry over.
struct PaletteScratch {
    std::vector<uint32_t> count;   // pixels per 15-bit bin
    std::vector<uint64_t> sum;     // red, green and blue sums per bin
    std::vector<int16_t> nearest;  // palette index per bin, -1 until looked up
};

// At most maxColours colours (0x00RRGGBB), each the mean of the pixels in its box.
std::vector<uint32_t> MedianCutPalette(const Image& frame, const PixelRect& rect, size_t maxColours,
                                       PaletteScratch& scratch);

// One index into palette per pixel of rect, rows top-down.
void DitherToPalette(const Image& frame, const PixelRect& rect, const std::vector<uint32_t>& palette,
                     std::vector<uint8_t>& indices, PaletteScratch& scratch);

}  // namespace fw
