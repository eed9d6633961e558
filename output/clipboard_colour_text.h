#pragma once
// The text the overlay puts on the clipboard for the colour under the cursor.
#include <cstdint>
#include <string>

namespace fw {

// "#1E90FF", or with the RGB form "RGB(30,144,255)".
std::wstring ColourCopyText(uint8_t red, uint8_t green, uint8_t blue, bool rgbForm);

}  // namespace fw
