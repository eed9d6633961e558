/*
 * Draws a whole 32-bit image scaled into a destination rectangle, leaving the context in HALFTONE
 * stretch mode.
 */
#include "ui/image_painting.h"

namespace fw {

void PaintImageStretched(HDC dc, const Image& image, const RECT& destination) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // rows are stored top-down
    info.bmiHeader.biPlanes = 1;
    // Four bytes per pixel keep each row a multiple of four bytes, as a DIB requires, so no
    // padding is needed.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, HALFTONE);
    // Windows asks for the brush origin to be set after choosing HALFTONE, or brush patterns can
    // be misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, destination.left, destination.top, destination.right - destination.left,
                  destination.bottom - destination.top, 0, 0, image.width, image.height, image.pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace fw
