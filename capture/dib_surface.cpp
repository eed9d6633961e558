/*
 * Owns a memory DC with a DIB section selected into it, together with the budget charge for its
 * pixels. create gives up any earlier surface, reserves the bytes and only then makes the GDI
 * objects. reset undoes all of it, and its null checks let it run on an empty or half-made
 * surface.
 */
#include "capture/dib_surface.h"

#include <stdexcept>

namespace fw {

BITMAPINFO TopDownBitmapInfo(int32_t width, int32_t height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

DibSurface::~DibSurface() {
    try {
        reset();
    } catch (...) {
    }
    reservation_.release();
}

void DibSurface::create(int32_t width, int32_t height) {
    // Computed before reset, so that a throw here leaves the old surface as it was.
    const uint32_t bytes = ImageByteSize(width, height);
    reset();
    reservation_.reserve(bytes);
    width_ = width;
    height_ = height;

    const BITMAPINFO info = TopDownBitmapInfo(width, height);
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    if (dc_) bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc_ || !bitmap_) {
        reset();  // never leave a size without pixels behind
        throw std::runtime_error("CreateDIBSection");
    }
    bits_ = static_cast<uint8_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
}

void DibSurface::reset() {
    // The DC's first bitmap goes back in before DeleteObject, because a bitmap still selected into
    // a DC cannot be deleted.
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    bits_ = nullptr;
    width_ = 0;
    height_ = 0;
    reservation_.release();
}

}  // namespace fw
