#pragma once
// One 64-bit hash per pixel row, so that candidate scroll distances are
// compared row against row instead of pixel against pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

// A read of the screen area: top-down 32-bit rows.
struct FrameView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    size_t stride = 0;
    const uint8_t* Row(int32_t y) const { return pixels + size_t(y) * stride; }
};

uint64_t HashRow(const uint8_t* row, int32_t width);
void HashRows(const FrameView& frame, std::vector<uint64_t>& hashes);

}  // namespace fw
