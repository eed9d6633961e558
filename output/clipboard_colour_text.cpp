/*
 * Formats a colour as decimal RGB or as uppercase hex padded to two digits, so 5 gives 05 in hex.
 */
#include "output/clipboard_colour_text.h"

#include <cwchar>

namespace fw {

std::wstring ColourCopyText(uint8_t red, uint8_t green, uint8_t blue, bool rgbForm) {
    wchar_t text[32];
    if (rgbForm) {
        std::swprintf(text, 32, L"RGB(%u,%u,%u)", unsigned(red), unsigned(green), unsigned(blue));
    } else {
        std::swprintf(text, 32, L"#%02X%02X%02X", unsigned(red), unsigned(green), unsigned(blue));
    }
    return text;
}

}  // namespace fw
