#include "editor/mark_handles.h"

#include <algorithm>
#include <cstdlib>

namespace fw {
namespace {

// Which edges a handle moves: -1 the lesser (left, top), 1 the greater, 0 neither.
struct HandleEdges {
    int x;
    int y;
};

HandleEdges EdgesOf(MarkHandle handle) {
    switch (handle) {
        case HandleTopLeft: return {-1, -1};
        case HandleTop: return {0, -1};
        case HandleTopRight: return {1, -1};
        case HandleRight: return {1, 0};
        case HandleBottomRight: return {1, 1};
        case HandleBottom: return {0, 1};
        case HandleBottomLeft: return {-1, 1};
        case HandleLeft: return {-1, 0};
        default: return {0, 0};
    }
}

// The moving edge's new place: an edge dropped on the one that stays keeps a
// pixel on the side it came from, so that the box never vanishes.
int32_t MovedEdge(int32_t to, int32_t staying, bool wasLesser) {
    if (to != staying) return to;
    return wasLesser ? staying - 1 : staying + 1;
}

}  // namespace

bool IsBoxMark(int32_t tool) {
    return tool == ToolRectangle || tool == ToolEllipse || tool == ToolMosaic || tool == ToolSolid ||
           tool == ToolBlur;
}

std::vector<HandlePoint> BoxHandles(const RECT& box) {
    const LONG midX = box.left + (box.right - box.left) / 2;
    const LONG midY = box.top + (box.bottom - box.top) / 2;
    return {
        {HandleTopLeft, {box.left, box.top}},         {HandleTop, {midX, box.top}},
        {HandleTopRight, {box.right, box.top}},       {HandleRight, {box.right, midY}},
        {HandleBottomRight, {box.right, box.bottom}}, {HandleBottom, {midX, box.bottom}},
        {HandleBottomLeft, {box.left, box.bottom}},   {HandleLeft, {box.left, midY}},
    };
}

std::vector<HandlePoint> MarkHandles(const Annotation& a) {
    if (IsBoxMark(a.tool)) {
        return BoxHandles({std::min(a.x0, a.x1), std::min(a.y0, a.y1), std::max(a.x0, a.x1), std::max(a.y0, a.y1)});
    }
    if (a.tool == ToolLine || a.tool == ToolArrow) return {{HandleStart, {a.x0, a.y0}}, {HandleEnd, {a.x1, a.y1}}};
    return {};
}

MarkHandle HandleAt(const std::vector<HandlePoint>& handles, POINT p, int32_t tolerance) {
    // Doubled coordinates: the pixel's centre against the handle's edge.
    const int64_t reach = 2 * int64_t(std::max(tolerance, 1));
    MarkHandle best = HandleNone;
    int64_t bestDistance = 0;
    for (const HandlePoint& h : handles) {
        const int64_t dx = std::llabs(2 * int64_t(p.x) + 1 - 2 * int64_t(h.at.x));
        const int64_t dy = std::llabs(2 * int64_t(p.y) + 1 - 2 * int64_t(h.at.y));
        const int64_t distance = std::max(dx, dy);
        if (distance > reach) continue;
        if (best == HandleNone || distance < bestDistance) {
            best = h.handle;
            bestDistance = distance;
        }
    }
    return best;
}

RECT ResizedBox(const RECT& box, MarkHandle handle, POINT p) {
    const HandleEdges edges = EdgesOf(handle);
    RECT r = box;
    if (edges.x < 0) r.left = MovedEdge(p.x, box.right, true);
    if (edges.x > 0) r.right = MovedEdge(p.x, box.left, false);
    if (edges.y < 0) r.top = MovedEdge(p.y, box.bottom, true);
    if (edges.y > 0) r.bottom = MovedEdge(p.y, box.top, false);
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

Annotation ResizedMark(const Annotation& a, MarkHandle handle, POINT p) {
    Annotation resized = a;
    if (a.tool == ToolLine || a.tool == ToolArrow) {
        if (handle == HandleStart) {
            resized.x0 = p.x;
            resized.y0 = p.y;
        } else if (handle == HandleEnd) {
            resized.x1 = p.x;
            resized.y1 = p.y;
        }
        return resized;
    }
    if (!IsBoxMark(a.tool)) return resized;
    const HandleEdges edges = EdgesOf(handle);
    // The point that holds the moving edge takes the new value; the other one
    // stays, so a drag past it flips the box without reordering the points.
    auto move = [](int32_t& first, int32_t& second, int side, int32_t to) {
        if (side == 0) return;
        const bool firstIsLesser = first < second || (first == second && side < 0);
        int32_t& moving = (side < 0) == firstIsLesser ? first : second;
        const int32_t staying = &moving == &first ? second : first;
        moving = MovedEdge(to, staying, side < 0);
    };
    move(resized.x0, resized.x1, edges.x, p.x);
    move(resized.y0, resized.y1, edges.y, p.y);
    return resized;
}

}  // namespace fw
