#pragma once
// A top-down 32-bit DIB section selected into its own memory DC, charged to the
// pixel budget. Used only on the thread that created it.
#include <windows.h>

#include <cstdint>

#include "capture/pixel_budget.h"

namespace fw {

// The description of top-down 32-bit rows, as DIB sections and images keep them.
BITMAPINFO TopDownBitmapInfo(int32_t width, int32_t height);

class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Throws "pixel budget", std::bad_alloc or "CreateDIBSection".
    void create(int32_t width, int32_t height);
    void reset();

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    uint8_t* bits() const { return bits_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    size_t stride() const { return size_t(width_) * 4; }
    uint32_t chargedBytes() const { return reservation_.bytes(); }

private:
    BudgetReservation reservation_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint8_t* bits_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace fw
