#include "capture/coordinate_text.h"

namespace fw {

std::wstring CoordinateText(const PixelRect& rect) {
    // Width and height in 64 bits: right - left of two extreme 32-bit values
    // does not fit 32 bits, and the text must never show a wrapped number.
    std::wstring text = L"X=";
    text += std::to_wstring(rect.left);
    text += L"  Y=";
    text += std::to_wstring(rect.top);
    text += L"  W=";
    text += std::to_wstring(rect.Width());
    text += L"  H=";
    text += std::to_wstring(rect.Height());
    text += L" px";
    return text;
}

}  // namespace fw
