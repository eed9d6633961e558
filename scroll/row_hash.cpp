/*
 * Turns rows of 32-bit pixels into 64-bit hashes by two routes. HashRows hashes whole rows;
 * HashStrips reads the pixels once into a table by row and strip, from which CombineStrips builds
 * row hashes for any choice of strips without the pixels. The routes compute differently, so
 * compare hashes only within one route, and combined ones only when made with the same strips left
 * out.
 */
#include "scroll/row_hash.h"

#include <cstring>

namespace fw {

namespace {
constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;

// The shifts bring high bits down, since multiplication carries changes only upwards.
uint64_t Mix(uint64_t h) {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}
}  // namespace

uint64_t HashRow(const uint8_t* row, int32_t width) {
    // Four independent lanes keep the multiplier busy; the pixel count is
    // folded in so that rows of different widths never share a hash.
    uint64_t a = 1, b = 2, c = 3, d = 4;
    const size_t bytes = size_t(width) * 4;
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        uint64_t w[4];
        std::memcpy(w, row + i, 32);
        a = (a ^ w[0]) * kMul + 0x1234567;
        b = (b ^ w[1]) * kMul + 0x89ABCDE;
        c = (c ^ w[2]) * kMul + 0x13579BD;
        d = (d ^ w[3]) * kMul + 0x2468ACE;
    }
    // Pixels short of a full block of eight go into the first lane: a width of 10 makes one block
    // and two single steps.
    for (; i + 4 <= bytes; i += 4) {
        uint32_t w;
        std::memcpy(&w, row + i, 4);
        a = (a ^ w) * kMul + 7;
    }
    // Different factors per lane keep equal lanes from cancelling out under XOR.
    return Mix(Mix(a) ^ (Mix(b) * 3) ^ (Mix(c) * 5) ^ (Mix(d) * 7) ^ bytes);
}

void HashRows(const FrameView& frame, std::vector<uint64_t>& hashes) {
    hashes.resize(size_t(frame.height));
    for (int32_t y = 0; y < frame.height; ++y) hashes[size_t(y)] = HashRow(frame.Row(y), frame.width);
}

void HashStrips(const FrameView& frame, std::vector<uint64_t>& hashes) {
    const int32_t count = StripCount(frame.width);
    hashes.resize(size_t(count) * size_t(frame.height));
    const size_t stripBytes = size_t(kStripWidth) * 4;
    const size_t rowBytes = size_t(frame.width) * 4;
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* row = frame.Row(y);
        uint64_t* out = hashes.data() + size_t(y) * size_t(count);
        size_t at = 0;
        for (int32_t k = 0; k < count; ++k) {
            // The last strip may be narrower: a width of 70 gives strips of 32, 32 and 6 pixels.
            const size_t end = at + stripBytes < rowBytes ? at + stripBytes : rowBytes;
            // One pass of four lanes per strip and a single finishing mix: the
            // strip hashes are mixed again when rows are combined.
            uint64_t a = uint64_t(k) + 1, b = 2, c = 3, e = 4;
            size_t i = at;
            for (; i + 32 <= end; i += 32) {
                uint64_t w[4];
                std::memcpy(w, row + i, 32);
                a = (a ^ w[0]) * kMul + 0x1234567;
                b = (b ^ w[1]) * kMul + 0x89ABCDE;
                c = (c ^ w[2]) * kMul + 0x13579BD;
                e = (e ^ w[3]) * kMul + 0x2468ACE;
            }
            for (; i + 4 <= end; i += 4) {
                uint32_t w;
                std::memcpy(&w, row + i, 4);
                a = (a ^ w) * kMul + 7;
            }
            out[k] = Mix(a ^ (b * 3) ^ (c * 5) ^ (e * 7) ^ (end - at));
            at = end;
        }
    }
}

void CombineStrips(const std::vector<uint64_t>& strips, int32_t stripCount, const std::vector<uint8_t>& leftOut,
                   std::vector<uint64_t>& rows) {
    // Guards the division; without strips there are no rows.
    const size_t height = stripCount > 0 ? strips.size() / size_t(stripCount) : 0;
    rows.resize(height);
    for (size_t y = 0; y < height; ++y) {
        const uint64_t* s = strips.data() + y * size_t(stripCount);
        uint64_t h = 0x51ED270B27AAF3C1ull;
        for (int32_t k = 0; k < stripCount; ++k) {
            // leftOut needs a flag for each strip. Skipped strips leave the numbering of the
            // others unchanged; with all skipped, every row gets the same hash.
            if (!leftOut[size_t(k)]) h = (h ^ s[k]) * kMul + uint64_t(k);
        }
        rows[y] = Mix(h);
    }
}

}  // namespace fw
