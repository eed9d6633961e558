/*
 * Turns a path into horizontal runs of pixels, row by row. StrokeSpans passes segments that may
 * touch the clip to Capsule, which gathers in an Interval what the two discs and the band between
 * them cover of a row, rounds that to whole pixels and hands it to the callback. PaintStroke
 * supplies a callback that writes the colour.
 */
#include "editor/stroke_raster.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

constexpr double kEdge = 1e-9;  // a centre exactly half the width away is covered

struct Interval {
    double lo = 1, hi = 0;  // empty while lo > hi
    // Widens the interval to take in [a, b] and closes any gap between them, which is right only
    // for pieces of one convex shape. A reversed pair counts as empty.
    void Join(double a, double b) {
        if (a > b) return;
        if (lo > hi) {
            lo = a;
            hi = b;
        } else {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    }
};

// The x where c·x + d lies in [low, high], intersected into [lo, hi].
bool Constrain(double c, double d, double low, double high, double& lo, double& hi) {
    // With c near 0 the value is the same for every x, so the row passes or fails as a whole and
    // lo and hi stay.
    if (std::fabs(c) < 1e-12) return d >= low - kEdge && d <= high + kEdge;
    double a = (low - d) / c, b = (high - d) / c;
    // A negative c turns the bounds round.
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi + kEdge;
}

void Disc(double px, double py, double r, double y, Interval& row) {
    const double dy = y - py;
    // The square of half the chord at row y: r = 5 and dy = 3 give 16, so the disc reaches 4 to
    // either side of px.
    const double left = r * r - dy * dy;
    if (left < -kEdge) return;
    const double half = std::sqrt(std::max(0.0, left));
    row.Join(px - half, px + half);
}

// One segment's capsule: both end discs and the band between them. The
// capsule is convex, so its row is one interval.
void Capsule(POINT a, POINT b, double r, const RECT& clip,
             const std::function<void(LONG, LONG, LONG)>& span) {
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    // Only rows through pixel centres count: from (2, 5) to (6, 5) with r = 1.5, 3.5 to 6.5
    // becomes rows 4 to 6. Row 4 then covers x from about 0.88 to 7.12, which is pixels 1 to 7.
    const double top = std::max<double>(std::ceil(std::min(ay, by) - r - kEdge), clip.top);
    const double bottom = std::min<double>(std::floor(std::max(ay, by) + r + kEdge), clip.bottom - 1.0);
    const double length = std::hypot(bx - ax, by - ay);
    const double ux = length > 0 ? (bx - ax) / length : 0, uy = length > 0 ? (by - ay) / length : 0;
    for (double y = top; y <= bottom; y += 1) {
        Interval row;
        Disc(ax, ay, r, y, row);
        Disc(bx, by, r, y, row);
        if (length > 0) {
            // Both conditions are rewritten as c·x + d for Constrain, with u = (ux, uy) along the
            // segment and n = (−uy, ux) across it.
            double lo = -1e300, hi = 1e300;
            // Along the segment: 0 ≤ (p − a)·u ≤ length; across it: |(p − a)·n| ≤ r.
            if (Constrain(ux, (y - ay) * uy - ax * ux, 0, length, lo, hi) &&
                Constrain(-uy, (y - ay) * ux + ax * uy, -r, r, lo, hi)) {
                row.Join(lo, hi);
            }
        }
        if (row.lo > row.hi) continue;
        const double left = std::max<double>(std::ceil(row.lo - kEdge), clip.left);
        const double right = std::min<double>(std::floor(row.hi + kEdge), clip.right - 1.0);
        if (left <= right) span(static_cast<LONG>(y), static_cast<LONG>(left), static_cast<LONG>(right));
    }
}

}  // namespace

void StrokeSpans(const std::vector<POINT>& points, double width, const RECT& clip,
                 const std::function<void(LONG, LONG, LONG)>& span) {
    if (points.empty() || clip.left >= clip.right || clip.top >= clip.bottom) return;
    const double r = width / 2;
    // The loop below needs two points, so a dot is a capsule with both ends in one place.
    if (points.size() == 1) {
        Capsule(points[0], points[0], r, clip, span);
        return;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        const POINT a = points[i - 1], b = points[i];
        // Segments wholly off the clip cost nothing.
        if (std::max(a.x, b.x) + r < clip.left || std::min(a.x, b.x) - r >= clip.right ||
            std::max(a.y, b.y) + r < clip.top || std::min(a.y, b.y) - r >= clip.bottom) {
            continue;
        }
        Capsule(a, b, r, clip, span);
    }
}

void PaintStroke(uint8_t* bits, size_t stride, int32_t width, int32_t height, const std::vector<POINT>& points,
                 double strokeWidth, COLORREF color) {
    const uint8_t bgr[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    StrokeSpans(points, strokeWidth, RECT{0, 0, width, height}, [&](LONG y, LONG left, LONG right) {
        uint8_t* p = bits + size_t(y) * stride + size_t(left) * 4;
        for (LONG x = left; x <= right; ++x, p += 4) {
            // Overlapping spans do no harm, since they write the same colour again; the fourth
            // byte is left as it was.
            p[0] = bgr[0];
            p[1] = bgr[1];
            p[2] = bgr[2];
        }
    });
}

}  // namespace fw
