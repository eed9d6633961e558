#include "editor/mark_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace fw {

POINT SnapLineEnd(POINT start, POINT end) {
    const int64_t dx = int64_t(end.x) - start.x;
    const int64_t dy = int64_t(end.y) - start.y;
    const int64_t ax = std::llabs(dx);
    const int64_t ay = std::llabs(dy);
    // tan(22.5°) = √2 − 1 splits the directions; in integers, a < b × tan
    // holds exactly when a² < (3 − 2√2) b², that is (a + b)² < 2 b².
    auto below = [](int64_t a, int64_t b) { return (a + b) * (a + b) < 2 * b * b; };
    if (below(ay, ax)) return {end.x, start.y};
    if (below(ax, ay)) return {start.x, end.y};
    const int64_t length = std::max(ax, ay);
    return {static_cast<LONG>(start.x + (dx < 0 ? -length : length)),
            static_cast<LONG>(start.y + (dy < 0 ? -length : length))};
}

bool AppendStrokePoint(std::vector<POINT>& points, POINT p) {
    // Picture points are whole pixels: only a repeat is closer than one.
    if (!points.empty() && points.back().x == p.x && points.back().y == p.y) return false;
    points.push_back(p);
    return true;
}

int32_t HighlighterWidth(int32_t width) { return std::max(12, 4 * width); }

bool GestureMakesMark(const Annotation& pending) {
    switch (pending.tool) {
        case ToolRectangle:
        case ToolEllipse:
        case ToolMosaic:
        case ToolBlur:
        case ToolSolid: return pending.x1 != pending.x0 && pending.y1 != pending.y0;
        case ToolPen: return !pending.points.empty();
        case ToolHighlighter: return pending.points.size() >= 2;
        case ToolText:
        case ToolStep: return true;
        default: return pending.x1 != pending.x0 || pending.y1 != pending.y0;
    }
}

int32_t StepMarkDiameter(int32_t fontSize) { return int32_t(int64_t(fontSize) * 16 / 10); }

RECT StepMarkBox(const Annotation& a) {
    const int32_t d = StepMarkDiameter(a.fontSize);
    const LONG left = a.x0 - d / 2;
    const LONG top = a.y0 - d / 2;
    return {left, top, left + d, top + d};
}

COLORREF StepNumberColor(COLORREF circle) {
    const uint32_t luminance = 299u * GetRValue(circle) + 587u * GetGValue(circle) + 114u * GetBValue(circle);
    return luminance > 160000u ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

namespace {

RECT SpannedBox(const Annotation& a) {
    RECT box = {std::min(a.x0, a.x1), std::min(a.y0, a.y1), std::max(a.x0, a.x1), std::max(a.y0, a.y1)};
    box.right = std::max(box.right, box.left + 1);
    box.bottom = std::max(box.bottom, box.top + 1);
    return box;
}

RECT PointBox(POINT p) { return {p.x, p.y, p.x + 1, p.y + 1}; }

// Boxes of picture positions of which the mark surely draws something as
// long as any part of one lies on the picture.
std::vector<RECT> Anchors(const Annotation& a, const RECT& bounds) {
    switch (a.tool) {
        // Filled boxes show wherever they overlap the picture.
        case ToolSolid:
        case ToolBlur:
        case ToolMosaic: return {SpannedBox(a)};
        // Outlines keep their geometry and are cut at the picture's edge: a
        // box around the whole picture shows nothing, so one of the lines
        // must stay on it.
        case ToolRectangle: {
            const RECT box = SpannedBox(a);
            return {{box.left, box.top, box.right, box.top + 1},
                    {box.left, box.bottom - 1, box.right, box.bottom},
                    {box.left, box.top, box.left + 1, box.bottom},
                    {box.right - 1, box.top, box.right, box.bottom}};
        }
        case ToolEllipse: {
            // Where the ellipse touches its box, in the middle of each side.
            const RECT box = SpannedBox(a);
            const LONG cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
            return {PointBox({box.left, cy}), PointBox({box.right - 1, cy}), PointBox({cx, box.top}),
                    PointBox({cx, box.bottom - 1})};
        }
        case ToolText: return {bounds};
        case ToolStep: {
            // The square inside the circle is all covered.
            const RECT box = StepMarkBox(a);
            const LONG inset = (box.right - box.left) * 3 / 20;
            return {{box.left + inset, box.top + inset, std::max(box.right - inset, box.left + inset + 1),
                     std::max(box.bottom - inset, box.top + inset + 1)}};
        }
        case ToolPen:
        case ToolHighlighter:
            if (!a.points.empty()) {
                std::vector<RECT> anchors;
                anchors.reserve(a.points.size());
                for (const POINT& p : a.points) anchors.push_back(PointBox(p));
                return anchors;
            }
            return {PointBox({a.x0, a.y0})};
        default: return {PointBox({a.x0, a.y0}), PointBox({a.x1, a.y1})};
    }
}

}  // namespace

POINT ClampMarkMove(const Annotation& a, const RECT& bounds, int32_t dx, int32_t dy, int32_t width, int32_t height) {
    POINT best = {dx, dy};
    int64_t bestDistance = -1;
    for (const RECT& anchor : Anchors(a, bounds)) {
        // The offsets that leave some pixel of the anchor on the picture.
        const int64_t minX = 1 - int64_t(anchor.right), maxX = int64_t(width) - 1 - anchor.left;
        const int64_t minY = 1 - int64_t(anchor.bottom), maxY = int64_t(height) - 1 - anchor.top;
        const int64_t x = std::clamp<int64_t>(dx, minX, std::max(minX, maxX));
        const int64_t y = std::clamp<int64_t>(dy, minY, std::max(minY, maxY));
        const int64_t distance = (x - dx) * (x - dx) + (y - dy) * (y - dy);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = {static_cast<LONG>(x), static_cast<LONG>(y)};
            if (distance == 0) break;
        }
    }
    return best;
}

}  // namespace fw
