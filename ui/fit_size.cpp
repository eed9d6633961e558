#include "ui/fit_size.h"

#include <algorithm>

namespace fw {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

LONG ToLong(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

SIZE FitPictureSize(int64_t width, int64_t height, int64_t areaWidth, int64_t areaHeight, bool mayEnlarge) {
    width = std::max<int64_t>(width, 1);
    height = std::max<int64_t>(height, 1);
    if (!mayEnlarge && areaWidth >= width && areaHeight >= height) return {ToLong(width), ToLong(height)};
    // The smaller of areaWidth / width and areaHeight / height, compared
    // crosswise; sides stay below 2^31, so the products fit in 64 bits.
    if (areaWidth * height <= areaHeight * width) {
        return {ToLong(areaWidth), ToLong(FloorDiv(height * areaWidth, width))};
    }
    return {ToLong(FloorDiv(width * areaHeight, height)), ToLong(areaHeight)};
}

}  // namespace fw
