#pragma once
// The blur tool's pixels: three box-blur passes each way, which come close
// to a Gaussian and cost the same at every radius.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace fw {

// The blur radius in picture pixels for the line-width chooser's widths
// 1, 3, 6 and 12 (widths between take the next larger).
int32_t BlurRadius(int32_t width);

// Blurs box (already cut at the picture's edges) in place. Only the box's
// own pixels are read, its edge repeated beyond it, so a uniform box stays
// uniform and nothing outside it changes. Alpha untouched. Throws
// std::bad_alloc when the budget has no room for the work rows.
void BlurPixels(uint8_t* bits, size_t stride, const RECT& box, int32_t radius);

}  // namespace fw
