#pragma once
#include <cstdint>

namespace fw {

// A rectangle in physical virtual-screen pixels, half-open on right and bottom.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool Empty() const { return left >= right || top >= bottom; }
    int64_t Width() const { return int64_t(right) - left; }
    int64_t Height() const { return int64_t(bottom) - top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace fw
