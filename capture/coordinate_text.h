#pragma once
#include <string>

#include "capture/pixel_rect.h"

namespace fw {

// The one textual form of a rectangle, shown to the user and embedded in
// layout signatures: "X=10  Y=-20  W=300  H=200 px".
std::wstring CoordinateText(const PixelRect& rect);

}  // namespace fw
