#pragma once
// Which mark lies under the pointer when the select tool presses.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "editor/annotation_history.h"

namespace fw {

// The id of the topmost mark within tolerance picture pixels of its drawn
// pixels on a width × height picture (outlines in their own geometry,
// filled boxes cut at its edges, as they are drawn), or anywhere inside the filled kinds (solid box, mosaic, text
// box, step mark); 0 when none. The window turns its 4 screen pixels into
// picture pixels by the scale it shows the picture at.
uint32_t HitTestMark(const std::vector<PlacedMark>& marks, POINT p, int32_t tolerance, int32_t width, int32_t height);

// The picture-pixel tolerance for a number of screen pixels when a picture
// `pictureWidth` wide is shown `shownWidth` wide (at least 1).
int32_t PictureTolerance(int32_t screenPixels, int32_t pictureWidth, int32_t shownWidth);

}  // namespace fw
