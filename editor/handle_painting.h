#pragma once
// The handles of a selected mark or the crop box on the screen: small
// squares of one screen size at every zoom, growing with the DPI only.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "editor/mark_handles.h"

namespace fw {

// Half the side of a handle's square beyond its centre pixel, in screen pixels.
int HandleHalfSize(int dpi);

// The handles of a picture of width × height shown in rect.
void PaintHandles(HDC dc, const std::vector<HandlePoint>& handles, const RECT& rect, int32_t width, int32_t height,
                  int dpi);

}  // namespace fw
