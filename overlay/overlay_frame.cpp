#include "overlay/overlay_frame.h"

namespace fw {

OverlayFrame::~OverlayFrame() {
    if (dc_ && original_) SelectObject(dc_.get(), original_);
}

HDC OverlayFrame::Prepare(HDC target, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (dc_ && width == width_ && height == height_) return dc_.get();
    if (dc_ && original_) SelectObject(dc_.get(), original_);
    original_ = nullptr;
    dc_.reset();
    bitmap_.reset();
    width_ = height_ = 0;

    // A DIB section, not a screen-compatible bitmap: its pixels are the
    // process's own memory, given back whole when it is deleted. Under Wine a
    // compatible bitmap's frame comes from the C library's heap, which keeps
    // it after the overlay has closed.
    UniqueMemoryDc dc(CreateCompatibleDC(target));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueGdiObject bitmap(CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !bitmap) return nullptr;
    const HGDIOBJ original = SelectObject(dc.get(), bitmap.get());
    if (!original || original == HGDI_ERROR) return nullptr;
    original_ = original;
    bitmap_ = std::move(bitmap);
    dc_ = std::move(dc);
    width_ = width;
    height_ = height;
    return dc_.get();
}

}  // namespace fw
