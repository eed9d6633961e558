#pragma once
// Hashes of pixel rows, so that candidate scroll distances are compared row
// against row instead of pixel against pixel. Rows are hashed in narrow
// column strips as well, so that columns that do not move with the content
// (a scroll bar, a side bar, a floating button) can be left out of the
// comparison without reading the pixels again.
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

// Columns per strip: a scroll bar (17 pixels at 96 DPI, 25 at 144) spans at
// most two strips.
constexpr int32_t kStripWidth = 32;
inline int32_t StripCount(int32_t width) { return (width + kStripWidth - 1) / kStripWidth; }

uint64_t HashRow(const uint8_t* row, int32_t width);
void HashRows(const FrameView& frame, std::vector<uint64_t>& hashes);

// One hash per strip and row, row after row: hashes[y * StripCount + strip].
void HashStrips(const FrameView& frame, std::vector<uint64_t>& hashes);

// One hash per row over the strips whose flag in `leftOut` is 0.
void CombineStrips(const std::vector<uint64_t>& strips, int32_t stripCount, const std::vector<uint8_t>& leftOut,
                   std::vector<uint64_t>& rows);

}  // namespace fw
