#pragma once
// The handles a selected mark or the crop box is resized by, in picture
// pixels: the eight of a box (its corners and the middles of its edges) and
// the two ends of a line or arrow; which one lies under the pointer, and
// what dragging one makes of the box or mark. Plain functions over data.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "editor/annotation.h"

namespace fw {

enum MarkHandle : int32_t {
    HandleNone = -1,
    HandleTopLeft = 0,
    HandleTop = 1,
    HandleTopRight = 2,
    HandleRight = 3,
    HandleBottomRight = 4,
    HandleBottom = 5,
    HandleBottomLeft = 6,
    HandleLeft = 7,
    HandleStart = 8,  // a line's or arrow's x0, y0
    HandleEnd = 9,    // its x1, y1 (the arrow's tip)
};

struct HandlePoint {
    MarkHandle handle;
    POINT at;  // picture pixels; a box's right and bottom edges lie past its last pixel
};

// Rectangles, ellipses, mosaics, solid boxes and blurs: the marks spanned by a box.
bool IsBoxMark(int32_t tool);

// The eight handles of a box (right and bottom exclusive), corners and edge
// middles clockwise from the top left.
std::vector<HandlePoint> BoxHandles(const RECT& box);
// A box mark's eight, a line's or arrow's two ends; none for text, step
// marks and strokes, which are moved, not resized.
std::vector<HandlePoint> MarkHandles(const Annotation& a);

// The handle nearest the picture pixel p among those within tolerance
// picture pixels of its centre (a handle lies on a pixel edge, so a pixel
// on either side of it is equally near); HandleNone when none is. Ties go
// to the handle listed first.
MarkHandle HandleAt(const std::vector<HandlePoint>& handles, POINT p, int32_t tolerance);

// The box with the handle dragged to p: the opposite edges stay, and an edge
// dragged past its opposite flips the box. Never empty: an edge dropped on
// its opposite keeps one pixel on the side it came from.
RECT ResizedBox(const RECT& box, MarkHandle handle, POINT p);
// The mark with the handle dragged to p: a box mark's box as ResizedBox
// (its two points keep their order where the box does not flip), a line's
// or arrow's end moved alone. Marks without handles come back unchanged.
Annotation ResizedMark(const Annotation& a, MarkHandle handle, POINT p);

}  // namespace fw
