/*
 * Creates zero-filled images and reads single pixels from them.
 */
#include "capture/image.h"

#include <cstring>

namespace fw {

// Copying the bytes avoids alignment and aliasing trouble; x and y must lie inside the image.
uint32_t Image::PixelAt(int32_t x, int32_t y) const {
    uint32_t value;
    std::memcpy(&value, Row(y) + size_t(x) * 4, 4);
    return value;
}

ImagePtr CreateImage(int32_t width, int32_t height) {
    // Rejects a bad size before allocating.
    const uint32_t bytes = ImageByteSize(width, height);
    auto image = std::make_shared<Image>();  // one allocation for count and object
    image->pixels.resize(bytes);
    image->width = width;
    image->height = height;
    return image;
}

}  // namespace fw
