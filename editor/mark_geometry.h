#pragma once
// The shapes of the newer marks in numbers: where a snapped line ends, which
// stroke points are kept, how far a mark may move, the highlighter's width
// and the step mark's circle. Plain functions over data.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "editor/annotation.h"

namespace fw {

// The end of a line from start towards end, turned to the nearest multiple
// of 45 degrees: level and upright lines keep the start's other coordinate;
// diagonals take max(|dx|, |dy|) on both axes with their own signs.
POINT SnapLineEnd(POINT start, POINT end);

// Adds p to a stroke unless it lies closer than one picture pixel to the
// last point kept; true when it was added.
bool AppendStrokePoint(std::vector<POINT>& points, POINT p);

// The highlighter covers 4 × the chosen width, at least 12 pixels, beyond
// the pen's 1 ... 12.
int32_t HighlighterWidth(int32_t width);

// Whether a finished drag or click of the pending mark adds anything: a box
// needs width and height, a line or arrow length; a pen click is a dot; a
// highlighter needs a stroke. Text and step marks are placed by a click.
bool GestureMakesMark(const Annotation& pending);

// The step mark's circle: D = floor(1.6 × font size), in the box
// (x − D/2, y − D/2) to (x − D/2 + D, y − D/2 + D) around its centre x0, y0.
int32_t StepMarkDiameter(int32_t fontSize);
RECT StepMarkBox(const Annotation& a);
// The number is black on a light circle (luminance above 160), else white.
COLORREF StepNumberColor(COLORREF circle);

// The offset nearest to dx, dy that keeps at least one drawn pixel of the
// mark inside a width × height picture. bounds is the mark's drawn box
// (AnnotationBounds); filled kinds keep part of that box inside, outlines
// and strokes one of the points they surely draw.
POINT ClampMarkMove(const Annotation& a, const RECT& bounds, int32_t dx, int32_t dy, int32_t width, int32_t height);

}  // namespace fw
