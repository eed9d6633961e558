#include "scroll/row_hash.h"

#include <cstring>

namespace fw {

namespace {
constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;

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
    for (; i + 4 <= bytes; i += 4) {
        uint32_t w;
        std::memcpy(&w, row + i, 4);
        a = (a ^ w) * kMul + 7;
    }
    return Mix(Mix(a) ^ (Mix(b) * 3) ^ (Mix(c) * 5) ^ (Mix(d) * 7) ^ bytes);
}

void HashRows(const FrameView& frame, std::vector<uint64_t>& hashes) {
    hashes.resize(size_t(frame.height));
    for (int32_t y = 0; y < frame.height; ++y) hashes[size_t(y)] = HashRow(frame.Row(y), frame.width);
}

}  // namespace fw
