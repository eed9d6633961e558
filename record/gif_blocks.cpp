/*
 * Serialises the pieces of an animated GIF as raw bytes at the end of the caller's buffer. Nothing
 * is remembered between calls, so the caller keeps the order: header, loop block, a frame control
 * before each image, trailer last. Sizes and positions are cut to 16 bits without a check, so
 * their range must be settled beforehand.
 */
#include "record/gif_blocks.h"

#include "record/gif_lzw.h"

namespace fw {

namespace {
// Low byte first, as GIF stores its numbers: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
}  // namespace

void AppendGifHeader(std::vector<uint8_t>& out, int32_t width, int32_t height) {
    const uint8_t signature[] = {'G', 'I', 'F', '8', '9', 'a'};
    out.insert(out.end(), signature, signature + 6);
    Put16(out, uint32_t(width));
    Put16(out, uint32_t(height));
    out.push_back(0);  // no global colour table
    out.push_back(0);  // background colour index
    out.push_back(0);  // pixel aspect ratio: not given
}

void AppendLoopForever(std::vector<uint8_t>& out) {
    // 11 and 3 are the lengths of the sub-blocks they precede; the loop count 0, 0 means endless,
    // and the last 0 ends the extension.
    const uint8_t block[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    out.insert(out.end(), block, block + sizeof(block));
}

void AppendFrameControl(std::vector<uint8_t>& out, uint16_t delayHundredths) {
    out.push_back(0x21);
    out.push_back(0xF9);
    out.push_back(4);
    out.push_back(1 << 2);  // disposal 1: do not dispose
    Put16(out, delayHundredths);
    out.push_back(0);  // transparent index, unused
    out.push_back(0);
}

void AppendImage(std::vector<uint8_t>& out, const PixelRect& rect, const IndexedPixels& pixels) {
    out.push_back(0x2C);
    Put16(out, uint32_t(rect.left));
    Put16(out, uint32_t(rect.top));
    Put16(out, uint32_t(rect.Width()));
    Put16(out, uint32_t(rect.Height()));
    // The table's size is a power of two of at least 2 entries, padded with black.
    int bits = 1;
    while ((size_t(1) << bits) < pixels.palette.size()) ++bits;
    // The high bit announces a local colour table, the low three hold its exponent less one: 5
    // colours give bits = 3, hence 0x82 and 8 entries.
    out.push_back(uint8_t(0x80 | (bits - 1)));
    const size_t entries = size_t(1) << bits;
    for (size_t i = 0; i < entries; ++i) {
        const uint32_t c = i < pixels.palette.size() ? pixels.palette[i] : 0;
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
    // The code size is derived apart from bits because it may not fall below 2: two colours have a
    // 2-entry table but code size 2.
    AppendLzwImageData(out, pixels.indices.data(), pixels.indices.size(), LzwMinimumCodeSize(pixels.palette.size()));
}

void AppendGifTrailer(std::vector<uint8_t>& out) { out.push_back(0x3B); }

}  // namespace fw
