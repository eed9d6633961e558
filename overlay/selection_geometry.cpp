/*
 * Turns pointer positions and arrow-key steps into a selection rectangle kept within the virtual
 * bounds. Hit testing yields edge bits, an inside code or nothing, and drags and nudges read the
 * same bits to decide which edges move. A drag needs the press point, press selection and hit code
 * stored in the state beforehand, with moved cleared, because every step starts again from them.
 * Nothing is kept between calls except in the caller's SelectionState. Right and bottom are
 * exclusive throughout.
 */
#include "overlay/selection_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace fw {

std::wstring SelectionModeWord(const SelectionState& state, const std::wstring& current) {
    // With no pick made, pickedRect is all zero, so a real selection differs from it and gets the
    // task's word.
    if (state.taskMode.empty() || state.selection == state.pickedRect) return current;
    return state.taskMode;
}

namespace {

// Coordinates are summed and subtracted in 64 bits so that extreme values
// from a malformed layout cannot wrap around.
int32_t Narrow(int64_t v) {
    // The clamp must come before the cast, which would otherwise drop the high bits.
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// hi wins when lo > hi.
int64_t Limit(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// Half-open, so a point on the border shared by two adjoining monitors belongs to only one of
// them.
bool Contains(const PixelRect& r, int32_t x, int32_t y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// The distance is measured from the edge's present value, so a second call starts from wherever
// the first one put the edge.
void SnapEdge(int32_t& edge, int32_t candidate, int64_t distance) {
    if (std::llabs(int64_t(edge) - candidate) <= distance) edge = candidate;
}

}  // namespace

int32_t DpiAtPoint(const DisplaySnapshot& snapshot, int32_t x, int32_t y) {
    if (snapshot.monitors.empty()) return 96;
    for (const MonitorInfo& monitor : snapshot.monitors) {
        if (Contains(monitor.rect, x, y)) return monitor.dpi;
    }
    // Reached when the point lies in a gap between monitors or outside them all.
    return snapshot.monitors.front().dpi;
}

// Grows with the scaling: 6 pixels at 96 DPI, 9 at 144.
int32_t EdgeTolerance(int32_t dpi) { return dpi <= 95 ? 5 : dpi / 16; }

int32_t SnapDistance(int32_t dpi) {
    // The system's rounding multiply-divide: halves round away from zero.
    const int64_t product = int64_t(6) * dpi;
    // At 120 DPI the product is 720, and (720 + 48) / 96 gives 8 for the exact 7.5.
    const int64_t rounded = product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96);
    return Narrow(rounded);
}

PixelPoint SelectionHandlePoint(const PixelRect& s, int32_t handle) {
    // The sum of two 32-bit edges may not fit in 32 bits, hence the wider type; an odd sum is
    // truncated toward zero.
    const int32_t midX = Narrow((int64_t(s.left) + s.right) / 2);
    const int32_t midY = Narrow((int64_t(s.top) + s.bottom) / 2);
    switch (handle) {
        case 0: return {s.left, s.top};
        case 1: return {midX, s.top};
        case 2: return {s.right, s.top};
        case 3: return {s.right, midY};
        case 4: return {s.right, s.bottom};
        case 5: return {midX, s.bottom};
        case 6: return {s.left, s.bottom};
        case 7: return {s.left, midY};
        default: return {};
    }
}

HitCode HandleEdges(int32_t handle) {
    // The order must match the points in SelectionHandlePoint, or an arrow key would move other
    // edges than those at the active handle.
    static constexpr HitCode kEdges[8] = {HitTopLeft,     HitTop,    HitTopRight,   HitRight,
                                          HitBottomRight, HitBottom, HitBottomLeft, HitLeft};
    return handle >= 0 && handle < 8 ? kEdges[handle] : HitNone;
}

HitCode HitTestSelection(const PixelRect& s, const DisplaySnapshot& snapshot, int32_t x,
                         int32_t y) {
    if (s.Empty()) return HitNone;
    // Each axis adds at most one bit, and a corner is simply both. With t = 6 and a selection from
    // (100, 100) to (300, 200), the point (104, 97) is 4 from the left and 3 from the top, giving
    // HitLeft | HitTop, which is HitTopLeft.
    const int64_t t = EdgeTolerance(DpiAtPoint(snapshot, x, y));
    int32_t code = HitNone;
    // The left and top edges are tested first, so they win on a selection too
    // narrow for both edges to be reached separately.
    if (int64_t(s.top) - t <= y && y <= int64_t(s.bottom) + t) {
        if (std::llabs(int64_t(x) - s.left) <= t) {
            code |= HitLeft;
        } else if (std::llabs(int64_t(x) - s.right) <= t) {
            code |= HitRight;
        }
    }
    if (int64_t(s.left) - t <= x && x <= int64_t(s.right) + t) {
        if (std::llabs(int64_t(y) - s.top) <= t) {
            code |= HitTop;
        } else if (std::llabs(int64_t(y) - s.bottom) <= t) {
            code |= HitBottom;
        }
    }
    if (code != HitNone) return static_cast<HitCode>(code);
    // Edges are decided first, so a very small selection may have no point that counts as inside.
    return Contains(s, x, y) ? HitInside : HitNone;
}

PixelRect MoveRectWithin(const PixelRect& rect, int32_t dx, int32_t dy, const PixelRect& bounds) {
    // The limits are the shifts that bring each side to its bound. A rect spanning 10 to 60 within
    // 0 to 100 may shift by -10 to 40, so dx = 70 becomes 40 and the result spans 50 to 100.
    const int64_t mx = Limit(dx, int64_t(bounds.left) - rect.left, int64_t(bounds.right) - rect.right);
    const int64_t my = Limit(dy, int64_t(bounds.top) - rect.top, int64_t(bounds.bottom) - rect.bottom);
    return PixelRect{Narrow(rect.left + mx), Narrow(rect.top + my), Narrow(rect.right + mx),
                     Narrow(rect.bottom + my)};
}

PixelRect ClipWindowToBounds(const PixelRect& window, const PixelRect& vb) {
    const PixelRect clipped{std::max(window.left, vb.left), std::max(window.top, vb.top),
                            std::min(window.right, vb.right), std::min(window.bottom, vb.bottom)};
    // Rectangles that don't overlap leave crossed edges here, which are replaced by the all-zero
    // form.
    return clipped.Empty() ? PixelRect{} : clipped;
}

PixelRect PickWindowAt(const std::vector<PixelRect>& windowsTopDown, int32_t x, int32_t y,
                       const PixelRect& virtualBounds) {
    for (const PixelRect& window : windowsTopDown) {
        if (!window.Empty() && Contains(window, x, y)) {
            // The search ends at the topmost hit, even if clipping leaves nothing of it; lower
            // windows are not tried.
            return ClipWindowToBounds(window, virtualBounds);
        }
    }
    return PixelRect{};
}

void UpdateSelectionDrag(SelectionState& state, const DragContext& context, int32_t x, int32_t y) {
    const PixelRect& vb = context.snapshot.virtualBounds;
    const int64_t dx = int64_t(x) - state.pressPoint.x;
    const int64_t dy = int64_t(y) - state.pressPoint.y;
    // Either axis reaching its limit starts the drag. Once moved is set the test is skipped, so
    // coming back near the press point still updates the selection.
    if (!state.moved && std::llabs(dx) < context.dragWidth && std::llabs(dy) < context.dragHeight) {
        return;
    }
    state.moved = true;
    // A press that became a drag must no longer count as a click or double-click.
    state.doubleClick = false;
    state.clickPending = false;

    const PixelRect& from = state.pressSelection;
    const int32_t edges = state.pressHit & kHitEdgeMask;
    PixelRect r;
    if (state.pressHit == HitInside) {
        r = MoveRectWithin(from, Narrow(dx), Narrow(dy), vb);
    } else {
        // The far bounds are allowed as values because right and bottom are exclusive; stopping
        // one short would make the last column and row unreachable.
        const int32_t px = Narrow(Limit(x, vb.left, vb.right));
        const int32_t py = Narrow(Limit(y, vb.top, vb.bottom));
        // Without edge bits a new rectangle runs from the press point to the pointer. A press at
        // (200, 150) and a pointer at (120, 180) are sorted below into 120, 150, 200, 180.
        int32_t l = state.pressPoint.x, t = state.pressPoint.y, rr = px, b = py;
        if (edges != 0) {
            // Moving an edge past the opposite one flips the rectangle.
            l = (edges & HitLeft) ? px : from.left;
            rr = (edges & HitRight) ? px : from.right;
            t = (edges & HitTop) ? py : from.top;
            b = (edges & HitBottom) ? py : from.bottom;
        }
        r = PixelRect{std::min(l, rr), std::min(t, b), std::max(l, rr), std::max(t, b)};
    }

    // Widening comes before clipping, so a rectangle lying on the far bound can become empty
    // again; the rebuild further down handles that.
    if (r.left == r.right) r.right = Narrow(int64_t(r.left) + 1);
    if (r.top == r.bottom) r.bottom = Narrow(int64_t(r.top) + 1);
    r.left = std::max(r.left, vb.left);
    r.top = std::max(r.top, vb.top);
    r.right = std::min(r.right, vb.right);
    r.bottom = std::min(r.bottom, vb.bottom);

    if (edges != 0 && state.pressHit != HitInside && context.snap) {
        const int64_t d = SnapDistance(DpiAtPoint(context.snapshot, x, y));
        // Every later candidate within reach replaces an earlier one: later
        // monitors over earlier ones, the window's edges over all monitors.
        for (const MonitorInfo& monitor : context.snapshot.monitors) {
            if (edges & HitLeft) SnapEdge(r.left, monitor.rect.left, d);
            if (edges & HitRight) SnapEdge(r.right, monitor.rect.right, d);
            if (edges & HitTop) SnapEdge(r.top, monitor.rect.top, d);
            if (edges & HitBottom) SnapEdge(r.bottom, monitor.rect.bottom, d);
        }
        state.hoverWindow = context.pickWindow ? context.pickWindow(x, y) : PixelRect{};
        const PixelRect& w = state.hoverWindow;
        if (!w.Empty()) {
            // A window offers both of its sides to each moving edge, so the selection can align
            // with the window or sit flush against its outside.
            if (edges & HitLeft) { SnapEdge(r.left, w.left, d); SnapEdge(r.left, w.right, d); }
            if (edges & HitRight) { SnapEdge(r.right, w.left, d); SnapEdge(r.right, w.right, d); }
            if (edges & HitTop) { SnapEdge(r.top, w.top, d); SnapEdge(r.top, w.bottom, d); }
            if (edges & HitBottom) { SnapEdge(r.bottom, w.top, d); SnapEdge(r.bottom, w.bottom, d); }
        }
    }

    if (r.Empty()) {
        // Rebuild from the corners (left, top) and (right + 1, bottom + 1),
        // all from the values before this step.
        const int64_t l = r.left, t = r.top, rr = int64_t(r.right) + 1, b = int64_t(r.bottom) + 1;
        r.left = Narrow(std::max(std::min(l, rr), int64_t(vb.left)));
        r.right = Narrow(std::min(std::max(l, rr), int64_t(vb.right)));
        r.top = Narrow(std::max(std::min(t, b), int64_t(vb.top)));
        r.bottom = Narrow(std::min(std::max(t, b), int64_t(vb.bottom)));
        // An edge dragged onto the far right or bottom end of the desktop
        // still leaves nothing after the rebuild; keep the last pixel inside
        // instead of silently dropping the selection in the middle of a drag.
        if (r.left >= r.right && !vb.Empty()) {
            // With bounds 0 to 1920 and both edges at 1920, the rebuild again gives 1920 to 1920;
            // this step makes it 1919 to 1920.
            r.left = Narrow(std::min(int64_t(r.left), int64_t(vb.right) - 1));
            r.right = Narrow(int64_t(r.left) + 1);
        }
        if (r.top >= r.bottom && !vb.Empty()) {
            r.top = Narrow(std::min(int64_t(r.top), int64_t(vb.bottom) - 1));
            r.bottom = Narrow(int64_t(r.top) + 1);
        }
    }
    state.selection = r;
}

void NudgeSelection(SelectionState& state, const PixelRect& vb, int32_t dx, int32_t dy) {
    PixelRect& s = state.selection;
    if (s.Empty()) return;
    // No active handle means the whole rectangle moves and keeps its size.
    if (state.keyboardHandle == kNoKeyboardHandle) {
        s = MoveRectWithin(s, dx, dy, vb);
        return;
    }
    const int32_t edges = HandleEdges(state.keyboardHandle);
    // In this order, each limit using the edges already changed.
    if (edges & HitLeft) s.left = Narrow(Limit(int64_t(s.left) + dx, vb.left, int64_t(s.right) - 1));
    // Unlike a drag, a nudge never flips the rectangle: with left 100 and right 101, dx = -5 asks
    // for 96 but is held at 101.
    if (edges & HitRight) s.right = Narrow(Limit(int64_t(s.right) + dx, int64_t(s.left) + 1, vb.right));
    if (edges & HitTop) s.top = Narrow(Limit(int64_t(s.top) + dy, vb.top, int64_t(s.bottom) - 1));
    if (edges & HitBottom) s.bottom = Narrow(Limit(int64_t(s.bottom) + dy, int64_t(s.top) + 1, vb.bottom));
}

}  // namespace fw
