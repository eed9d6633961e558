#pragma once
// The picture the PNG save helper writes, so that a test can tell a complete
// file from any other, large enough that a save takes a while.
#include <cstdint>

#include "capture/image.h"

namespace fwhelper {

constexpr int32_t kPngSaveWidth = 3000;
constexpr int32_t kPngSaveHeight = 2000;

// 0xAARRGGBB of pixel (x, y); alpha 255. Noise in 4 x 4 blocks: every pixel
// checked, yet compressible enough to keep a save to about a second.
inline uint32_t PngSavePixel(int32_t x, int32_t y) {
    uint32_t h = uint32_t(x / 4) * 0x9E3779B1u ^ uint32_t(y / 4) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return 0xFF000000u | (h & 0x00FFFFFFu);
}

inline void FillPngSavePattern(fw::Image& image) {
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t value = PngSavePixel(x, y);
            row[x * 4 + 0] = uint8_t(value);
            row[x * 4 + 1] = uint8_t(value >> 8);
            row[x * 4 + 2] = uint8_t(value >> 16);
            row[x * 4 + 3] = uint8_t(value >> 24);
        }
    }
}

}  // namespace fwhelper
