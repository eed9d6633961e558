/*
 * Reads a screen area in full-width strips, each as tall as the byte limit allows for the area's
 * width.
 */
#include "capture/screen_bands.h"

#include <algorithm>

namespace fw {

int32_t ScreenBandRows(int64_t width) {
    if (width <= 0) return 1;
    // For width 3840 a row takes 15360 bytes, so 491520 / 15360 gives 32 rows; a row larger than
    // the limit gives 0, raised to 1.
    const uint64_t rows = kScreenBandBytes / (uint64_t(width) * 4);
    return static_cast<int32_t>(std::clamp<uint64_t>(rows, 1, INT32_MAX));
}

bool CopyScreenArea(HDC target, HDC screen, const PixelRect& area) {
    const int32_t width = static_cast<int32_t>(area.Width());
    const int32_t height = static_cast<int32_t>(area.Height());
    const int32_t band = ScreenBandRows(width);
    bool copied = true;
    for (int32_t y = 0; y < height && copied; y += band) {
        const int32_t rows = std::min(band, height - y);
        copied = BitBlt(target, 0, y, width, rows, screen, area.left, area.top + y, kScreenCopy) != FALSE;
    }
    return GdiFlush() != FALSE && copied;
}

}  // namespace fw
