/*
 * Works out where the overlay's toolbar, hint bar, panels and magnifier go, from the monitor, DPI,
 * selection and cursor passed in. Sizes are given for 96 DPI and scaled by ScaleOverlayValue.
 * Rectangles exclude their right and bottom edges, and positions are computed in 64 bits before
 * being narrowed to 32. The toolbar from OverlayToolbarLayout is also what ToolbarButtonAt needs
 * for hit testing, so drawing and clicks should use the same one.
 */
#include "overlay/overlay_layout.h"

#include <algorithm>

namespace fw {

namespace {

// hi wins when lo > hi.
int64_t Limit(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// With right and bottom excluded, a pixel on the border between two adjoining monitors belongs to
// just one of them.
bool Contains(const PixelRect& r, int64_t x, int64_t y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// Rectangles that merely touch do not intersect, nor does an empty one with anything.
bool Intersects(const PixelRect& a, const PixelRect& b) {
    return !a.Empty() && !b.Empty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A pixel outside every monitor falls back to the first one, so the list must not be empty;
// OverlayToolbarLayout checks that beforehand.
const MonitorInfo& MonitorOfPixel(const DisplaySnapshot& snapshot, int64_t x, int64_t y) {
    for (const MonitorInfo& monitor : snapshot.monitors) {
        if (Contains(monitor.rect, x, y)) return monitor;
    }
    return snapshot.monitors.front();
}

PixelRect Rect64(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                     static_cast<int32_t>(bottom)};
}

// Slides a box of the given size to lie inside m where it can.
PixelRect HeldInside(const PixelRect& m, int64_t left, int64_t top, int64_t width, int64_t height) {
    // For a box wider than m the upper limit is raised to m.left, so the box starts at the left
    // edge and runs over on the right. The same holds for the height, with the top edge kept.
    const int64_t x = Limit(left, m.left, std::max(int64_t(m.right) - width, int64_t(m.left)));
    const int64_t y = Limit(top, m.top, std::max(int64_t(m.bottom) - height, int64_t(m.top)));
    return Rect64(x, y, x + width, y + height);
}

}  // namespace

int32_t ScaleOverlayValue(int32_t value, int32_t dpi) {
    // DPI values outside 96 to 768 are pulled to the nearer bound, so 0 scales like 96. The
    // division truncates: 5 at 120 DPI gives 600 / 96 = 6.
    const int64_t d = std::clamp<int64_t>(dpi, 96, 768);
    return static_cast<int32_t>(int64_t(value) * d / 96);
}

OverlayMetrics OverlayMetricsFor(int32_t dpi) {
    const auto s = [dpi](int32_t v) { return ScaleOverlayValue(v, dpi); };
    // The values are assigned by position, so their order must follow the fields of
    // OverlayMetrics.
    return OverlayMetrics{s(72), s(32), s(10), s(12), s(34), s(8), s(300),
                          s(28), s(10), s(24), s(30), s(5),  s(16), s(6)};
}

OverlayToolbar OverlayToolbarLayout(const PixelRect& selection, const DisplaySnapshot& snapshot,
                                    bool fixedDefinition) {
    if (selection.Empty() || snapshot.monitors.empty()) return OverlayToolbar{};
    // Right and bottom lie just outside the selection, hence the minus 1. A selection ending at x
    // = 1920 has its last pixel at 1919 and must not pick the monitor that begins at 1920.
    const MonitorInfo& home = MonitorOfPixel(snapshot, int64_t(selection.right) - 1, int64_t(selection.bottom) - 1);
    const OverlayMetrics k = OverlayMetricsFor(home.dpi);
    const int64_t w =
        int64_t(k.buttonWidth) * (fixedDefinition ? kToolbarButtonsFixedDefinition : kToolbarButtonsNormal);
    const PixelRect& m = home.rect;
    const int64_t left = Limit(int64_t(selection.right) - w, m.left, std::max(m.right - w, int64_t(m.left)));
    // Goes below the selection if the bar's last row fits. With a gap of 8, a height of 32 and a
    // monitor bottom of 1080, a selection bottom of 1040 gives 1079 and fits, while 1041 does not.
    // Otherwise the bar goes above, held at the monitor's top, where it can cover part of a tall
    // selection.
    const int64_t top = int64_t(selection.bottom) + k.toolbarGap + k.toolbarHeight - 1 < m.bottom
                            ? int64_t(selection.bottom) + k.toolbarGap
                            : std::max(int64_t(selection.top) - k.toolbarGap - k.toolbarHeight, int64_t(m.top));
    return OverlayToolbar{Rect64(left, top, left + w, top + k.toolbarHeight), k.buttonWidth};
}

PixelRect OverlayToolbarRect(const PixelRect& selection, const DisplaySnapshot& snapshot, bool fixedDefinition) {
    return OverlayToolbarLayout(selection, snapshot, fixedDefinition).rect;
}

int32_t ToolbarButtonAt(const OverlayToolbar& toolbar, int32_t x, int32_t y) {
    // Buttons count from 1, and 0 means none. With a left edge of 100 and a width of 72, x = 171
    // is button 1 and x = 172 is button 2. The width test also guards the division.
    if (toolbar.buttonWidth <= 0 || !Contains(toolbar.rect, x, y)) return 0;
    return static_cast<int32_t>(1 + (int64_t(x) - toolbar.rect.left) / toolbar.buttonWidth);
}

// Never below 3, and continuous at the switch: 127 gives 3, 128 gives 4 and 192 gives 6.
int32_t SelectionHandleSize(int32_t dpi) { return dpi <= 127 ? 3 : dpi / 32; }

PixelRect HintBarRect(const PixelRect& m, int32_t dpi, const PixelRect& selection, PixelPoint cursor) {
    const OverlayMetrics k = OverlayMetricsFor(dpi);
    const int64_t band = int64_t(m.top) + 2 * k.margin + k.hintHeight;
    const PixelRect topBand = Rect64(m.left, m.top, m.right, band);
    // The bar moves to the bottom edge when the selection or the cursor reaches the top band,
    // margins included.
    const bool inTheWay = Intersects(selection, topBand) || Contains(topBand, cursor.x, cursor.y);
    const int64_t top = inTheWay ? int64_t(m.bottom) - k.margin - k.hintHeight : int64_t(m.top) + k.margin;
    return Rect64(int64_t(m.left) + k.margin, top, int64_t(m.right) - k.margin, top + k.hintHeight);
}

PixelPoint InfoPanelOrigin(const PixelRect& m, PixelPoint cursor, int32_t dpi) {
    const OverlayMetrics k = OverlayMetricsFor(dpi);
    const int64_t height = k.PanelHeight();
    const int64_t x = Limit(int64_t(cursor.x) + k.panelOffsetX, m.left,
                            std::max(int64_t(m.right) - k.panelWidth, int64_t(m.left)));
    // Below the cursor if the panel and its slack fit, otherwise above it. The lower bound on the
    // upper position keeps the panel clear of a hint bar at the top.
    const int64_t y = int64_t(cursor.y) + k.panelOffsetY + height + k.panelSlack < m.bottom
                          ? int64_t(cursor.y) + k.panelOffsetY
                          : std::max(int64_t(cursor.y) - height - k.panelLift,
                                     int64_t(m.top) + k.margin + k.hintHeight + k.panelTopGap);
    return PixelPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

MagnifierView MagnifierSource(const PixelRect& m, PixelPoint cursor, int32_t zoom) {
    const int64_t width = m.Width(), height = m.Height();
    const int64_t sw = std::min<int64_t>(kMagnifierPixels, width);
    const int64_t sh = std::min<int64_t>(kMagnifierPixels, height);
    const int64_t half = kMagnifierPixels / 2;
    // The source is relative to the monitor's corner and centred on the cursor until it meets an
    // edge. There it stops and the cross moves instead: with sx at 0, a cursor 3 pixels from the
    // left and a zoom of 8, the cross is at x = 24.
    const int64_t sx = std::min(std::max(int64_t(cursor.x) - m.left - half, int64_t(0)), width - sw);
    const int64_t sy = std::min(std::max(int64_t(cursor.y) - m.top - half, int64_t(0)), height - sh);
    MagnifierView view;
    view.source = Rect64(sx, sy, sx + sw, sy + sh);
    view.cross = PixelPoint{static_cast<int32_t>((int64_t(cursor.x) - m.left - sx) * zoom),
                            static_cast<int32_t>((int64_t(cursor.y) - m.top - sy) * zoom)};
    return view;
}

bool MagnifierShown(const SelectionState& state) {
    if (state.selection.Empty()) return true;
    // Once a selection exists, the magnifier shows during a drag that reshapes it, but not while
    // the whole selection is being moved.
    return state.dragging && state.pressHit != HitInside;
}

// Expects four bytes per pixel, with source in the bitmap's own coordinates and stride in bytes.
bool MagnifierBorderDark(const uint8_t* bits, int32_t stride, const PixelRect& source) {
    int64_t sum = 0, count = 0;
    for (int32_t y = source.top; y < source.bottom; ++y) {
        const uint8_t* row = bits + int64_t(y) * stride;
        for (int32_t x = source.left; x < source.right; ++x) {
            const uint8_t* p = row + int64_t(x) * 4;
            // Rec. 601 weights in integers: blue, green, red.
            sum += int64_t(p[0]) * 114 + int64_t(p[1]) * 587 + int64_t(p[2]) * 299;
            ++count;
        }
    }
    // The weights add up to 1000, so this tests for a mean brightness of at least 128 without
    // dividing. Uniform grey 128 gives true, 127 false, and an empty source false.
    return count > 0 && sum >= count * 128 * 1000;
}

PixelRect KeyPanelRect(const PixelRect& m, int32_t dpi, int32_t rows) {
    const int64_t width = ScaleOverlayValue(520, dpi);
    // At 96 DPI, 18 rows take 18 * 24 + 2 * 12 = 456 pixels; on a 1920 by 1080 monitor the panel
    // starts at (700, 312). On a monitor too small for it, HeldInside keeps the top left corner
    // visible.
    const int64_t height = int64_t(rows) * ScaleOverlayValue(24, dpi) + 2 * ScaleOverlayValue(12, dpi);
    const int64_t left = int64_t(m.left) + (int64_t(m.Width()) - width) / 2;
    const int64_t top = int64_t(m.top) + (int64_t(m.Height()) - height) / 2;
    return HeldInside(m, left, top, width, height);
}

int32_t KeyPanelKeyColumn(int32_t dpi) { return ScaleOverlayValue(170, dpi); }

PixelRect ColourNoteRect(const PixelRect& m, int32_t dpi, PixelPoint cursor) {
    const OverlayMetrics k = OverlayMetricsFor(dpi);
    const int64_t width = ScaleOverlayValue(170, dpi);
    // Sits above and to the right of the cursor, and slides back inside near the monitor's edges.
    return HeldInside(m, int64_t(cursor.x) + k.panelOffsetX, int64_t(cursor.y) - k.panelLift - k.lineHeight, width,
                      k.lineHeight);
}

}  // namespace fw
