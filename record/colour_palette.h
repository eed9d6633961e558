#pragma once
// Turning a part of a frame into palette indices for one GIF image: exactly
// when it has at most 256 colours, else through a palette made for it.
#include <cstdint>
#include <vector>

#include "capture/image.h"
#include "capture/pixel_rect.h"
#include "record/median_cut.h"

namespace fw {

struct IndexedPixels {
    std::vector<uint32_t> palette;  // 0x00RRGGBB, at most 256
    std::vector<uint8_t> indices;   // one per pixel of the rectangle, rows top-down
    bool exact = false;             // every pixel kept its colour
};

// The part's own colours in order of first appearance, or false (and out
// unchanged in meaning) when it has more than 256.
bool ExactPalette(const Image& frame, const PixelRect& rect, IndexedPixels& out);

// Exact when possible, else a median-cut palette with Floyd-Steinberg error
// diffusion, in scratch's tables. The same pixels always give the same result.
void IndexPixels(const Image& frame, const PixelRect& rect, IndexedPixels& out, PaletteScratch& scratch);

}  // namespace fw
