/*
 * Tries the exact way first: ExactPalette numbers the distinct colours through an open-addressed
 * hash table on the stack and gives up at the 257th. IndexPixels then replaces the partial palette
 * with a median-cut one and dithers to it.
 */
#include "record/colour_palette.h"

#include <array>
#include <cstring>


namespace fw {

namespace {
constexpr uint32_t kSlots = 1024;  // a power of two, well above 2 × 256
// Pixels are masked to 24 bits before the lookup, so no colour can equal this mark.
constexpr uint32_t kEmpty = 0xFFFFFFFFu;

// The product wraps at 32 bits and its top 10 bits are the slot; the 10 must change together with
// kSlots, which is 2 to the 10th.
uint32_t Slot(uint32_t colour) { return (colour * 2654435761u) >> (32 - 10); }
}  // namespace

bool ExactPalette(const Image& frame, const PixelRect& rect, IndexedPixels& out) {
    std::array<uint32_t, kSlots> keys;
    std::array<uint8_t, kSlots> slotIndex;
    keys.fill(kEmpty);
    out.palette.clear();
    out.indices.resize(size_t(rect.Width()) * size_t(rect.Height()));
    uint8_t* target = out.indices.data();
    // A run of one colour skips the table; starting from the empty mark makes the first pixel go
    // through it.
    uint32_t lastColour = kEmpty;
    uint8_t lastIndex = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const uint8_t* row = frame.Row(y) + size_t(rect.left) * 4;
        for (int32_t x = rect.left; x < rect.right; ++x, row += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, row, 4);
            const uint32_t colour = pixel & 0xFFFFFFu;
            if (colour != lastColour) {
                // At most 256 of the 1024 slots fill, so the probe below meets the colour or an
                // empty slot and ends.
                uint32_t slot = Slot(colour);
                while (keys[slot] != kEmpty && keys[slot] != colour) slot = (slot + 1) & (kSlots - 1);
                if (keys[slot] == kEmpty) {
                    if (out.palette.size() == 256) return false;
                    keys[slot] = colour;
                    slotIndex[slot] = uint8_t(out.palette.size());
                    out.palette.push_back(colour);
                }
                lastColour = colour;
                lastIndex = slotIndex[slot];
            }
            *target++ = lastIndex;
        }
    }
    out.exact = true;
    return true;
}

void IndexPixels(const Image& frame, const PixelRect& rect, IndexedPixels& out, PaletteScratch& scratch) {
    if (ExactPalette(frame, rect, out)) return;
    out.exact = false;
    out.palette = MedianCutPalette(frame, rect, 256, scratch);
    DitherToPalette(frame, rect, out.palette, out.indices, scratch);
}

}  // namespace fw
