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

    UniqueMemoryDc dc(CreateCompatibleDC(target));
    UniqueGdiObject bitmap(CreateCompatibleBitmap(target, width, height));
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
