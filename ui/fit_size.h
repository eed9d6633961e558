#pragma once
// A picture scaled to fit an area, computed exactly in integers: a product
// like 3000 × (230 / 3000) must give 230 on every build, whereas doubles give
// 229.99… on x86_64 and 230 with the 32-bit build's x87 extended precision.
#include <windows.h>

#include <cstdint>

namespace fw {

// The size of a width × height picture (both ≥ 1) at the largest scale at
// which it fits areaWidth × areaHeight, each side rounded down; with
// mayEnlarge false the scale is at most 1. An area side below 1 gives a side
// below 1, which the caller bounds.
SIZE FitPictureSize(int64_t width, int64_t height, int64_t areaWidth, int64_t areaHeight, bool mayEnlarge);

}  // namespace fw
