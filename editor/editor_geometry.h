#pragma once
// Where the editor shows its picture and how pointer positions map to the
// picture's pixels and back. Client coordinates are physical pixels; the
// margins and the strip of controls above the picture grow with the DPI.
#include <windows.h>

#include <cstdint>

namespace fw {

// The editor's window rectangle when it opens on a work area at dpi: its
// design size scaled, never beyond the work area less a 10-pixel border,
// centred on the work area.
RECT EditorWindowRect(const RECT& work, int dpi);

// The margin area below the controls' strip in which the picture is centred.
RECT EditorImageArea(const RECT& client, int dpi = 96);
// The picture centred in the area at 100 %, or scaled down to fit it with
// its aspect kept, never enlarged; the area itself when there is no picture
// (width or height 0).
RECT EditorImageRect(const RECT& client, int32_t imageWidth, int32_t imageHeight, int dpi = 96);

// Left and top inclusive, right and bottom exclusive.
bool InsideImageRect(const RECT& rect, POINT client);
// The picture pixel under the point (rounded down); both ends included: a
// point on the far edge maps to the width or height.
POINT ClientToImage(const RECT& rect, int32_t imageWidth, int32_t imageHeight, POINT client);
POINT ImageToClient(const RECT& rect, int32_t imageWidth, int32_t imageHeight, POINT image);
// The signed position a mouse message carries.
POINT MessagePoint(LPARAM lParam);

}  // namespace fw
