#pragma once
// The coordinate entry window's rules over plain values: which texts are
// numbers, where it starts, and which rectangles its OK accepts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "capture/display_snapshot.h"
#include "capture/pixel_rect.h"

namespace fw {

// Larger coordinates and sizes are refused as typing errors.
constexpr int32_t kMaxCoordinateMagnitude = 1000000;

extern const wchar_t* const kCoordinateRejectedText;

// A whole text read as a base-10 integer the way wcstol reads it (leading
// white space and a sign allowed); nothing when no digit is found, anything
// follows the number, it leaves the 32-bit range or its magnitude exceeds
// kMaxCoordinateMagnitude.
std::optional<int32_t> ParseCoordinateValue(const std::wstring& text);

// The rectangle of the monitor containing point, or of the first monitor.
PixelRect MonitorRectAt(const DisplaySnapshot& snapshot, int32_t x, int32_t y);

// The texts of X, Y, W and H as the OK button finds them, checked in order:
// numbers, the layout unchanged (freshSignature against the window's
// snapshot), a size of at least 1, wholly on the displays, within the pixel
// limit. Throws std::runtime_error with "number", "layout changed", "size",
// "display bounds" or "pixel budget".
PixelRect CheckCoordinateEntry(const std::array<std::wstring, 4>& texts, const DisplaySnapshot& snapshot,
                               const std::wstring& freshSignature);

}  // namespace fw
