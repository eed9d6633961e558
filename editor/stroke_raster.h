#pragma once
// Lines and freehand strokes as the pixels they cover: every pixel whose
// centre lies within half the width of the path, which makes round ends
// and round joins. Drawn in our own code rather than with wide GDI pens,
// which take far too long for strokes of a thousand points.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace fw {

// Calls span(y, left, right) for each row piece of the pixels covered by
// a path through points (one point: a dot) of the given width, cut to
// clip (right and bottom exclusive); left and right are inclusive. Pieces
// of different segments may overlap.
void StrokeSpans(const std::vector<POINT>& points, double width, const RECT& clip,
                 const std::function<void(LONG y, LONG left, LONG right)>& span);

// Paints the stroke opaque in color onto top-down BGRA bits of a
// width × height picture.
void PaintStroke(uint8_t* bits, size_t stride, int32_t width, int32_t height, const std::vector<POINT>& points,
                 double strokeWidth, COLORREF color);

}  // namespace fw
