#pragma once
// The arithmetic of pins as plain functions over sizes: how large a new pin
// starts, how the wheel zooms and fades it, where its picture is painted and
// how many pins fit.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fw {

constexpr size_t kMaxPins = 3;
constexpr uint64_t kPinPixelBytesLimit = 64ull * 1024 * 1024;

constexpr int32_t kPinMinClientWidth = 32;
constexpr int32_t kPinMaxClientWidth = 4096;
constexpr int32_t kPinMinOpacity = 40;
constexpr int32_t kPinMaxOpacity = 255;
constexpr int32_t kPinOpacityStep = 20;

// Width × height × 4, without overflow for any 32-bit size.
uint64_t PinPixelBytes(int32_t width, int32_t height);

// Whether a pin of newBytes may join count pins holding existingBytes.
bool PinLimitsAllow(size_t count, uint64_t existingBytes, uint64_t newBytes);

// The client size a new pin starts with: the image scaled down to leave room
// around it in the work area, never enlarged, at least 1 × 1.
SIZE PinFirstClientSize(int32_t imageWidth, int32_t imageHeight, const RECT& workArea);

// The tallest client area a window can have: the system keeps window sizes
// within 16-bit coordinates, so a taller pin would lose its aspect ratio.
constexpr int32_t kWindowCoordinateLimit = 32767;

// One wheel step from the current client width: 1.1 times larger or 1 / 1.1
// times smaller, truncated and limited; the height follows the image. A step
// in whose height would pass maxClientHeight is refused (no value).
std::optional<SIZE> PinZoomedClientSize(int32_t clientWidth, bool zoomIn, int32_t imageWidth, int32_t imageHeight,
                                        int32_t maxClientHeight = kWindowCoordinateLimit);

// One Ctrl+wheel step of the layered alpha, limited to 40 ... 255.
int32_t PinSteppedOpacity(int32_t opacity, bool up);

// Where the picture goes in the client area: as large as fits, aspect kept,
// centred, at least 1 × 1.
RECT PinPaintRect(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth, int32_t imageHeight);

}  // namespace fw
