/*
 * Chooses the place of the status window and computes its layout, as plain arithmetic on
 * rectangles without any window calls. PlaceScrollStatus tries candidates in a fixed order and
 * returns the first that lies wholly inside its monitor and clear of the area; only the last
 * fallback skips that test. The layout functions scale 96-DPI design values, and ButtonUnder maps
 * a client point back to one of the boxes they produce.
 */
#include "scroll/status_placement.h"

#include <algorithm>
#include <iterator>

namespace fw {

namespace {

constexpr int32_t kGap = 8;

bool Inside(const PixelRect& r, const PixelRect& outer) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The lower bound wins when hi is below lo: a window wider than its monitor is aligned with the
// monitor's left edge.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

PixelRect At(int32_t x, int32_t y, const StatusSize& s) { return {x, y, x + s.width, y + s.height}; }

}  // namespace

StatusPlacement PlaceScrollStatus(const PixelRect& area, const std::vector<PixelRect>& monitors,
                                  const std::vector<StatusSize>& sizes, const std::vector<StatusSize>& compactSizes) {
    StatusPlacement out;
    // The three lists are indexed together. With no monitors or unequal lengths the default
    // placement goes back, with overArea false.
    if (monitors.empty() || sizes.size() != monitors.size() || compactSizes.size() != monitors.size()) return out;
    const int64_t cx = (int64_t(area.left) + area.right) / 2;
    const int64_t cy = (int64_t(area.top) + area.bottom) / 2;
    // The first monitor stays home when the area's centre lies on none of them, for instance in a
    // gap between monitors.
    size_t home = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const PixelRect& m = monitors[i];
        if (cx >= m.left && cx < m.right && cy >= m.top && cy < m.bottom) {
            home = i;
            break;
        }
    }
    const PixelRect& m = monitors[home];
    const StatusSize& s = sizes[home];
    // Right-aligned with the area below and above it, top-aligned beside it.
    const int32_t alignedX = Clamp(area.right - s.width, m.left, m.right - s.width);
    const int32_t alignedY = Clamp(area.top, m.top, m.bottom - s.height);
    const PixelRect beside[] = {
        At(alignedX, area.bottom + kGap, s),
        At(alignedX, area.top - kGap - s.height, s),
        At(area.right + kGap, alignedY, s),
        At(area.left - kGap - s.width, alignedY, s),
    };
    // On a 1920 x 1040 monitor with the area (100, 100)-(900, 700) and a 330 x 80 window, the
    // first candidate is (570, 708)-(900, 788), which fits and is taken.
    for (const PixelRect& r : beside) {
        if (Inside(r, m) && !Overlaps(r, area)) return {r, home, false, false};
    }
    for (size_t i = 0; i < monitors.size(); ++i) {
        if (i == home) continue;
        const PixelRect& other = monitors[i];
        // The size for that monitor's own DPI, not the home one's.
        const StatusSize& os = sizes[i];
        const PixelRect corners[] = {
            At(other.right - kGap - os.width, other.bottom - kGap - os.height, os),
            At(other.left + kGap, other.bottom - kGap - os.height, os),
            At(other.right - kGap - os.width, other.top + kGap, os),
            At(other.left + kGap, other.top + kGap, os),
        };
        for (const PixelRect& r : corners) {
            if (Inside(r, other) && !Overlaps(r, area)) return {r, i, false, false};
        }
    }
    // The corners of the area's own monitor, flush with its edges, farthest
    // from the area's centre first.
    for (const bool compact : {false, true}) {
        const StatusSize& cs = compact ? compactSizes[home] : s;
        PixelRect corners[] = {
            At(m.right - cs.width, m.bottom - cs.height, cs),
            At(m.left, m.bottom - cs.height, cs),
            At(m.right - cs.width, m.top, cs),
            At(m.left, m.top, cs),
        };
        auto distance = [&](const PixelRect& r) {
            const int64_t dx = (int64_t(r.left) + r.right) / 2 - cx, dy = (int64_t(r.top) + r.bottom) / 2 - cy;
            return dx * dx + dy * dy;
        };
        // Squared distances order the corners without a root. The sort is stable, so corners
        // equally far away keep the order above, bottom right first.
        std::stable_sort(std::begin(corners), std::end(corners),
                         [&](const PixelRect& a, const PixelRect& b) { return distance(a) > distance(b); });
        for (const PixelRect& r : corners) {
            if (Inside(r, m) && !Overlaps(r, area)) return {r, home, compact, false};
        }
    }
    // Nothing was clear of the area, so the full size is used again and overArea tells the caller
    // that reads may show the window.
    const int32_t x = Clamp(area.right - kGap - s.width, m.left, m.right - s.width);
    const int32_t y = Clamp(area.bottom - kGap - s.height, m.top, m.bottom - s.height);
    return {At(x, y, s), home, false, true};
}

}  // namespace fw

namespace fw {

// Adding 48, half of 96, rounds to nearest for values that are not negative: 330 at 120 DPI is
// 412.5 and becomes 413.
int32_t Scaled(int32_t design, int32_t dpi) { return static_cast<int32_t>((int64_t(design) * dpi + 48) / 96); }

int ButtonUnder(const PixelRect (&buttons)[3], int32_t x, int32_t y) {
    for (int i = 0; i < 3; ++i) {
        const PixelRect& b = buttons[i];
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return i;
    }
    return -1;
}

PixelRect ScaledBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dpi) {
    // The edges are scaled, not the width and height, so boxes that share a design edge still meet
    // after rounding.
    return {Scaled(x, dpi), Scaled(y, dpi), Scaled(x + w, dpi), Scaled(y + h, dpi)};
}

ScrollStatusLayout ScrollStatusLayoutFor(int32_t dpi, bool compact) {
    ScrollStatusLayout layout;
    if (compact) {
        layout.size = {Scaled(222, dpi), Scaled(40, dpi)};
        for (int i = 0; i < 3; ++i) layout.buttons[i] = ScaledBox(6 + 72 * i, 6, 66, 28, dpi);
        return layout;
    }
    layout.size = {Scaled(330, dpi), Scaled(80, dpi)};
    layout.text = ScaledBox(12, 8, 306, 24, dpi);
    // The last box ends at 12 + 210 + 96 = 318, leaving the same margin of 12 on the right of 330
    // as on the left.
    for (int i = 0; i < 3; ++i) layout.buttons[i] = ScaledBox(12 + 105 * i, 40, 96, 30, dpi);
    return layout;
}

}  // namespace fw
