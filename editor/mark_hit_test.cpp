/*
 * Finds the mark under a point by measuring distances, not by reading pixels. HitTestMark asks
 * Hits about one mark after another, and Hits picks the test by tool: filled kinds go through
 * InsideBox or a circle, lines and outlines through a distance compared with half the pen plus the
 * tolerance. PictureTolerance turns screen pixels into that tolerance. Nothing is kept between
 * calls.
 */
#include "editor/mark_hit_test.h"

#include <algorithm>
#include <cmath>

#include "editor/annotation_rendering.h"
#include "editor/mark_geometry.h"

namespace fw {
namespace {

struct Vec {
    double x, y;
};

// t is the foot of the perpendicular as a share of the segment, clamped so that points beyond an
// end measure to that end. A segment of no length gets t = 0, which avoids dividing by zero and
// measures to the point itself.
double SegmentDistance(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

Vec At(POINT p) { return {double(p.x), double(p.y)}; }

// Right and bottom are exclusive: a box from 10 to 20 with tolerance 4 takes x from 6 to 23. An
// empty box is refused first, or the tolerance alone would make it clickable.
bool InsideBox(POINT p, const RECT& box, int32_t tolerance) {
    return box.left < box.right && box.top < box.bottom && p.x >= box.left - tolerance &&
           p.x < box.right + tolerance && p.y >= box.top - tolerance && p.y < box.bottom + tolerance;
}

// The distance from p to the outline of a box whose pen runs through its
// first and last rows and columns.
double BoxOutlineDistance(POINT p, const RECT& box) {
    const Vec corners[4] = {{double(box.left), double(box.top)},
                            {double(box.right - 1), double(box.top)},
                            {double(box.right - 1), double(box.bottom - 1)},
                            {double(box.left), double(box.bottom - 1)}};
    double best = 1e300;
    for (int i = 0; i < 4; ++i) best = std::min(best, SegmentDistance(At(p), corners[i], corners[(i + 1) % 4]));
    return best;
}

// Near enough for picking: the distance to the ellipse through the box's
// first and last rows and columns, to first order.
double EllipseOutlineDistance(POINT p, const RECT& box) {
    const double rx = (box.right - 1 - box.left) / 2.0, ry = (box.bottom - 1 - box.top) / 2.0;
    const double cx = box.left + rx, cy = box.top + ry;
    // A box one pixel wide or high has a radius of 0, which the divisions below could not take.
    if (rx < 0.5 || ry < 0.5) return BoxOutlineDistance(p, box);
    const double u = (p.x - cx) / rx, v = (p.y - cy) / ry;
    const double f = std::sqrt(u * u + v * v);
    // At the centre the gradient has no direction; the shorter radius is the exact distance there.
    if (f == 0) return std::min(rx, ry);
    // f is 1 on the ellipse and (gx, gy) is its gradient, so |f − 1| over the gradient's length
    // approximates the distance in pixels. With rx = ry = 10 and p 15 to the right of the centre,
    // f is 1.5, the gradient 0.1 and the result 5.
    const double gx = u / rx / f, gy = v / ry / f;
    return std::abs(f - 1) / std::sqrt(gx * gx + gy * gy);
}

// No points give a distance beyond any reach. The first point is measured by itself, so that a
// stroke of one point can be hit.
double PolylineDistance(POINT p, const std::vector<POINT>& points) {
    if (points.empty()) return 1e300;
    double best = SegmentDistance(At(p), At(points[0]), At(points[0]));
    for (size_t i = 1; i < points.size(); ++i) best = std::min(best, SegmentDistance(At(p), At(points[i - 1]), At(points[i])));
    return best;
}

bool InsideTriangle(POINT p, const POINT t[3]) {
    auto side = [&](POINT a, POINT b) {
        return (int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
    };
    // Inside, the three signs agree whichever way round the corners run; 0 means on an edge's line
    // and fits either sign.
    const int64_t s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

bool Hits(const Annotation& a, POINT p, int32_t tolerance, int32_t width, int32_t height) {
    const double reach = tolerance + 0.5;
    const double halfPen = std::clamp(a.width, 1, 12) / 2.0;
    switch (a.tool) {
        case ToolSolid:
        case ToolBlur:
        case ToolMosaic: return InsideBox(p, ClampedAnnotationBox(a, width, height), tolerance);
        case ToolText: return InsideBox(p, AnnotationBounds(a), tolerance);
        case ToolStep: {
            const RECT box = StepMarkBox(a);
            const double radius = (box.right - box.left) / 2.0;
            // The middle of the pixels rather than of the box's edges: a circle 20 wide from 0
            // covers pixels 0 to 19, centred on 9.5.
            const double cx = box.left + radius - 0.5, cy = box.top + radius - 0.5;
            return std::hypot(p.x - cx, p.y - cy) <= radius + tolerance;
        }
        case ToolRectangle:
        case ToolEllipse: {
            // The outline as drawn: its own box, edges beyond the picture
            // cut away rather than moved onto the picture's edge.
            const RECT box = AnnotationBox(a);
            if (box.left >= box.right || box.top >= box.bottom) return false;
            const double d = a.tool == ToolRectangle ? BoxOutlineDistance(p, box) : EllipseOutlineDistance(p, box);
            return d <= halfPen + reach;
        }
        case ToolArrow: {
            POINT head[3];
            if (ArrowHeadPolygon(a, head) && InsideTriangle(p, head)) return true;
            if (ArrowHeadPolygon(a, head)) {
                for (int i = 0; i < 3; ++i) {
                    if (SegmentDistance(At(p), At(head[i]), At(head[(i + 1) % 3])) <= reach) return true;
                }
            }
            return SegmentDistance(At(p), {double(a.x0), double(a.y0)}, {double(a.x1), double(a.y1)}) <=
                   halfPen + reach;
        }
        case ToolLine:
            return SegmentDistance(At(p), {double(a.x0), double(a.y0)}, {double(a.x1), double(a.y1)}) <=
                   halfPen + reach;
        case ToolPen:
        case ToolHighlighter: {
            const double half = a.tool == ToolPen ? halfPen : HighlighterWidth(a.width) / 2.0;
            return PolylineDistance(p, a.points) <= half + reach;
        }
        default: return false;
    }
}

}  // namespace

uint32_t HitTestMark(const std::vector<PlacedMark>& marks, POINT p, int32_t tolerance, int32_t width, int32_t height) {
    // Runs from the last mark to the first, so that of two overlapping marks the later one wins.
    for (size_t i = marks.size(); i-- > 0;) {
        if (Hits(marks[i].mark, p, tolerance, width, height)) return marks[i].id;
    }
    return 0;
}

int32_t PictureTolerance(int32_t screenPixels, int32_t pictureWidth, int32_t shownWidth) {
    if (shownWidth <= 0) return screenPixels;
    // Rounded up, with the product in 64 bits: 4 screen pixels on a picture 3000 wide give 12 when
    // it is shown 1000 wide, and 2 when shown 9000 wide.
    const int64_t scaled = (int64_t(screenPixels) * pictureWidth + shownWidth - 1) / shownWidth;
    return static_cast<int32_t>(std::max<int64_t>(scaled, 1));
}

}  // namespace fw
