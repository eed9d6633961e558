#pragma once
// A picture in memory: top-down 32-bit BGRA, stride exactly width × 4, alpha 255.
// Always held by shared pointer; its storage is charged to the pixel budget.
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/pixel_budget.h"

namespace fw {

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t, BudgetAllocator<uint8_t>> pixels;

    size_t Stride() const { return size_t(width) * 4; }
    uint8_t* Row(int32_t y) { return pixels.data() + size_t(y) * Stride(); }
    const uint8_t* Row(int32_t y) const { return pixels.data() + size_t(y) * Stride(); }
    uint32_t PixelAt(int32_t x, int32_t y) const;  // 0xAARRGGBB
};

using ImagePtr = std::shared_ptr<Image>;

// A new image of the given size with every byte 0 (alpha included); throws
// "pixel budget" for a bad size and std::bad_alloc when the budget is full.
ImagePtr CreateImage(int32_t width, int32_t height);

}  // namespace fw
