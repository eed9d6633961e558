/*
 * Shows a picture through one stretched copy: Draw refills the surface when the source or size no
 * longer matches, then copies it to the target, and Reset makes the next Draw refill it.
 */
#include "editor/scaled_picture.h"

#include <new>
#include <stdexcept>

namespace fw {

void StretchImage(HDC dc, const Image& image, const RECT& rect) {
    const BITMAPINFO info = TopDownBitmapInfo(image.width, image.height);
    SetStretchBltMode(dc, HALFTONE);
    // Halftone patterns depend on the brush origin, so it is set after the mode changes.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, image.width,
                  image.height, image.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void ScaledPicture::Draw(HDC dc, const ImagePtr& image, const RECT& rect) {
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    // A picture already freed locks to null and so cannot match a live one.
    if (source_.lock() != image || surface_.width() != width || surface_.height() != height) {
        Reset();
        try {
            surface_.create(width, height);
            StretchImage(surface_.dc(), *image, {0, 0, width, height});
            GdiFlush();
            // Set only after the copy is filled; on failure it stays empty, so the next Draw tries
            // again.
            source_ = image;
        } catch (const std::bad_alloc&) {
            surface_.reset();
        } catch (const std::runtime_error&) {
            surface_.reset();
        }
    }
    if (!surface_.dc()) {
        // Without room for the copy the picture is still shown, only slower.
        StretchImage(dc, *image, rect);
        return;
    }
    BitBlt(dc, rect.left, rect.top, width, height, surface_.dc(), 0, 0, SRCCOPY);
}

void ScaledPicture::Reset() {
    source_.reset();
    surface_.reset();
}

}  // namespace fw
