#pragma once
// The growing picture of a scrolling capture. Its address range is reserved
// once for the largest picture allowed, and pages are committed (and charged
// to the pixel budget) only as rows are added, so that growing never copies
// what is already there.
#include <cstddef>
#include <cstdint>

namespace fw {

// 64 MiB of pixels: 16 Mi pixels of 4 bytes.
constexpr int64_t kScrollMaxPixels = 0x1000000;

class ScrollCanvas {
public:
    // Throws std::runtime_error("pixel budget") for a bad width and
    // std::bad_alloc when the address range cannot be reserved.
    explicit ScrollCanvas(int32_t width);
    ~ScrollCanvas();
    ScrollCanvas(const ScrollCanvas&) = delete;
    ScrollCanvas& operator=(const ScrollCanvas&) = delete;

    int32_t Width() const { return width_; }
    int32_t Rows() const { return rows_; }
    int32_t MaxRows() const { return maxRows_; }
    size_t Stride() const { return size_t(width_) * 4; }
    uint8_t* Row(int32_t y) { return base_ + size_t(y) * Stride(); }
    const uint8_t* Row(int32_t y) const { return base_ + size_t(y) * Stride(); }
    size_t CommittedBytes() const { return committed_; }

    // Sets the row count (at most MaxRows); new rows are for the caller to
    // fill. Throws std::bad_alloc when the budget is full.
    void Resize(int32_t rows);

private:
    int32_t width_ = 0;
    int32_t rows_ = 0;
    int32_t maxRows_ = 0;
    uint8_t* base_ = nullptr;
    size_t reserved_ = 0;
    size_t committed_ = 0;
};

}  // namespace fw
