#include "pin/pin_geometry.h"

#include <algorithm>

namespace fw {

uint64_t PinPixelBytes(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return 0;
    return uint64_t(width) * uint64_t(height) * 4;
}

bool PinLimitsAllow(size_t count, uint64_t existingBytes, uint64_t newBytes) {
    return count < kMaxPins && existingBytes + newBytes <= kPinPixelBytesLimit;
}

SIZE PinFirstClientSize(int32_t imageWidth, int32_t imageHeight, const RECT& workArea) {
    const double width = std::max(imageWidth, 1);
    const double height = std::max(imageHeight, 1);
    const double scale = std::min({1.0, (double(workArea.right - workArea.left) - 40) / width,
                                   (double(workArea.bottom - workArea.top) - 100) / height});
    // A work area smaller than the margins gives no positive scale: the pin
    // then starts at the smallest size instead of a negative one.
    const auto side = [scale](double length) {
        const double scaled = length * scale;
        return scaled >= 1 ? static_cast<LONG>(scaled) : 1L;
    };
    return {side(width), side(height)};
}

SIZE PinZoomedClientSize(int32_t clientWidth, bool zoomIn, int32_t imageWidth, int32_t imageHeight) {
    // Divided by 1.1 rather than multiplied by 1 / 1.1 rounded to a double,
    // which would turn 220 into exactly 200 instead of 199.
    const double wanted = zoomIn ? clientWidth * 1.1 : clientWidth / 1.1;
    const int32_t width = wanted >= kPinMaxClientWidth ? kPinMaxClientWidth
                          : wanted <= kPinMinClientWidth ? kPinMinClientWidth
                                                         : static_cast<int32_t>(wanted);
    const int32_t height = std::max(MulDiv(width, std::max(imageHeight, 1), std::max(imageWidth, 1)), 1);
    return {width, height};
}

int32_t PinSteppedOpacity(int32_t opacity, bool up) {
    return std::clamp(opacity + (up ? kPinOpacityStep : -kPinOpacityStep), kPinMinOpacity, kPinMaxOpacity);
}

RECT PinPaintRect(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth, int32_t imageHeight) {
    const double imageW = std::max(imageWidth, 1);
    const double imageH = std::max(imageHeight, 1);
    const double scale = std::min(clientHeight / imageH, clientWidth / imageW);
    const int32_t width = std::max(static_cast<int32_t>(imageW * scale), 1);
    const int32_t height = std::max(static_cast<int32_t>(imageH * scale), 1);
    const int32_t left = (clientWidth - width) / 2;
    const int32_t top = (clientHeight - height) / 2;
    return {left, top, left + width, top + height};
}

}  // namespace fw
