#include "pin/pin_geometry.h"

#include <algorithm>

#include "ui/fit_size.h"

namespace fw {

uint64_t PinPixelBytes(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return 0;
    return uint64_t(width) * uint64_t(height) * 4;
}

bool PinLimitsAllow(size_t count, uint64_t existingBytes, uint64_t newBytes) {
    return count < kMaxPins && existingBytes + newBytes <= kPinPixelBytesLimit;
}

SIZE PinFirstClientSize(int32_t imageWidth, int32_t imageHeight, const RECT& workArea) {
    const SIZE fitted = FitPictureSize(imageWidth, imageHeight, int64_t(workArea.right) - workArea.left - 40,
                                       int64_t(workArea.bottom) - workArea.top - 100, false);
    // A work area smaller than the margins gives no positive scale: the pin
    // then starts at the smallest size instead of a negative one.
    return {std::max<LONG>(fitted.cx, 1), std::max<LONG>(fitted.cy, 1)};
}

std::optional<SIZE> PinZoomedClientSize(int32_t clientWidth, bool zoomIn, int32_t imageWidth, int32_t imageHeight,
                                        int32_t maxClientHeight) {
    // Integers, not a multiply by 1.1: the 32-bit build keeps doubles at x87
    // extended precision, where 220 / 1.1 truncates to 199 instead of 200.
    const int64_t current = std::max(clientWidth, 0);
    const int64_t wanted = zoomIn ? current * 11 / 10 : current * 10 / 11;
    const int32_t width = static_cast<int32_t>(std::clamp<int64_t>(wanted, kPinMinClientWidth, kPinMaxClientWidth));
    // Rounded as MulDiv rounds, but in 64 bits so that a very tall strip
    // cannot overflow into a small height.
    const int64_t imageW = std::max(imageWidth, 1);
    const int64_t height = std::max<int64_t>((int64_t(width) * std::max(imageHeight, 1) + imageW / 2) / imageW, 1);
    if (zoomIn && height > maxClientHeight) return std::nullopt;
    return SIZE{width, static_cast<LONG>(std::min<int64_t>(height, INT32_MAX))};
}

int32_t PinSteppedOpacity(int32_t opacity, bool up) {
    return std::clamp(opacity + (up ? kPinOpacityStep : -kPinOpacityStep), kPinMinOpacity, kPinMaxOpacity);
}

RECT PinPaintRect(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth, int32_t imageHeight) {
    const SIZE fitted = FitPictureSize(imageWidth, imageHeight, clientWidth, clientHeight, true);
    const int32_t width = std::max<int32_t>(fitted.cx, 1);
    const int32_t height = std::max<int32_t>(fitted.cy, 1);
    const int32_t left = (clientWidth - width) / 2;
    const int32_t top = (clientHeight - height) / 2;
    return {left, top, left + width, top + height};
}

}  // namespace fw
