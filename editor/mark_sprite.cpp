/*
 * Compares two pictures pixel by pixel inside a box and keeps the pixels that differ.
 */
#include "editor/mark_sprite.h"

#include <algorithm>
#include <cstring>

namespace fw {

ImagePtr MarkSprite(const Image& with, const Image& without, const RECT& box) {
    // The sprite starts at the cut box's corner: a box from -5 to 10 gives a sprite 10 wide that
    // belongs at x = 0.
    const LONG left = std::max<LONG>(box.left, 0), top = std::max<LONG>(box.top, 0);
    const LONG right = std::min<LONG>(box.right, with.width), bottom = std::min<LONG>(box.bottom, with.height);
    if (left >= right || top >= bottom || without.width != with.width || without.height != with.height) {
        return nullptr;
    }
    ImagePtr sprite = CreateImage(right - left, bottom - top);  // all zero: transparent
    for (LONG y = top; y < bottom; ++y) {
        const uint8_t* a = with.Row(y) + size_t(left) * 4;
        const uint8_t* b = without.Row(y) + size_t(left) * 4;
        uint8_t* out = sprite->Row(y - top);
        for (LONG x = left; x < right; ++x, a += 4, b += 4, out += 4) {
            // Only the three colour bytes are compared; a skipped pixel keeps its zeros.
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
            std::memcpy(out, a, 3);
            // With full alpha the plain colour is already its premultiplied value.
            out[3] = 0xFF;
        }
    }
    return sprite;
}

}  // namespace fw
