/*
 * Computes where and how large the picture appears for a zoom level and scroll, without keeping
 * state. ViewShownSize turns a zoom into a size, and PlaceAxis then centres or scrolls that size
 * along one axis; placement, limiting, zoom steps and scroll bars all build on the shown size.
 * Zooming around a point works backwards: it finds the offset the anchor should have in the
 * resized picture and derives the scroll from it.
 */
#include "editor/editor_view.h"

#include <algorithm>

namespace fw {
namespace {

// Rounds towards minus infinity where plain division would round towards zero: -1 / 3 gives -1,
// not 0. The divisor must be positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The largest size that shows the whole picture; with `enlarge` false, the
// picture's own size when that fits.
SIZE FittedSize(const RECT& area, int32_t width, int32_t height, bool enlarge) {
    // An empty or inverted area counts as one pixel, so the sizes below never drop to zero.
    const int64_t areaWidth = std::max<int64_t>(area.right - area.left, 1);
    const int64_t areaHeight = std::max<int64_t>(area.bottom - area.top, 1);
    if (!enlarge && width <= areaWidth && height <= areaHeight) return {width, height};
    // The smaller of the two ratios, compared without division.
    if (areaWidth * height <= areaHeight * width) {
        // Width is the tighter limit: a 1600 × 900 picture in an 800 × 600 area compares 720000
        // with 960000 and becomes 800 × 450.
        return {LONG(areaWidth), LONG(std::max<int64_t>(height * areaWidth / width, 1))};
    }
    return {LONG(std::max<int64_t>(width * areaHeight / height, 1)), LONG(areaHeight)};
}

// Returns where the picture starts on one axis and corrects scroll in place. With a start of 12, a
// length of 500 and 800 shown, a scroll of 400 is cut to 300 and the picture starts at -288, its
// end flush with the area's.
LONG PlaceAxis(LONG areaStart, LONG areaLength, LONG shown, LONG& scroll) {
    if (shown <= areaLength) {
        scroll = 0;
        return areaStart + (areaLength - shown) / 2;
    }
    scroll = std::clamp<LONG>(scroll, 0, shown - areaLength);
    return areaStart - scroll;
}

}  // namespace

SIZE ViewShownSize(const RECT& area, int32_t width, int32_t height, int zoom) {
    if (width <= 0 || height <= 0) return {0, 0};
    // Both special zooms are negative and land here, as does an index past the table; only
    // kZoomFit may enlarge.
    if (zoom < 0 || zoom >= int(kZoomLevels.size())) return FittedSize(area, width, height, zoom == kZoomFit);
    const ZoomScale s = kZoomLevels[size_t(zoom)];
    return {LONG(std::max<int64_t>(int64_t(width) * s.num / s.den, 1)),
            LONG(std::max<int64_t>(int64_t(height) * s.num / s.den, 1))};
}

int32_t ViewPercent(const RECT& area, int32_t width, int32_t height, int zoom) {
    if (width <= 0) return 100;
    const SIZE shown = ViewShownSize(area, width, height, zoom);
    // Adding half the width rounds to nearest: 666 shown of 1000 gives 67.
    return int32_t((int64_t(shown.cx) * 100 + width / 2) / width);
}

EditorView LimitedView(const RECT& area, int32_t width, int32_t height, EditorView view) {
    const SIZE shown = ViewShownSize(area, width, height, view.zoom);
    // Called only for the corrected scroll; the returned start is not needed.
    PlaceAxis(area.left, area.right - area.left, shown.cx, view.scroll.x);
    PlaceAxis(area.top, area.bottom - area.top, shown.cy, view.scroll.y);
    return view;
}

RECT ViewImageRect(const RECT& area, int32_t width, int32_t height, const EditorView& view) {
    if (width <= 0 || height <= 0) return area;
    const SIZE shown = ViewShownSize(area, width, height, view.zoom);
    // PlaceAxis writes to the scroll, so a copy keeps the caller's view unchanged.
    POINT scroll = view.scroll;
    const LONG left = PlaceAxis(area.left, area.right - area.left, shown.cx, scroll.x);
    const LONG top = PlaceAxis(area.top, area.bottom - area.top, shown.cy, scroll.y);
    return {left, top, left + shown.cx, top + shown.cy};
}

int SteppedZoom(const RECT& area, int32_t width, int32_t height, int zoom, int step) {
    if (zoom >= 0) return std::clamp(zoom + step, 0, int(kZoomLevels.size()) - 1);
    // From the opening view: the first level beyond what it shows.
    const SIZE shown = ViewShownSize(area, width, height, zoom);
    if (step > 0) {
        for (int i = 0; i < int(kZoomLevels.size()); ++i) {
            // Levels ascend, so the first wider one is the nearest: a 1000-pixel picture fitted to
            // 700 steps up to 1:1, and down to 2:3 (666) in the loop below.
            if (ViewShownSize(area, width, height, i).cx > shown.cx) return i;
        }
        return int(kZoomLevels.size()) - 1;
    }
    for (int i = int(kZoomLevels.size()) - 1; i >= 0; --i) {
        if (ViewShownSize(area, width, height, i).cx < shown.cx) return i;
    }
    return 0;
}

ViewScrollBars NeededScrollBars(const RECT& area, SIZE bar, int32_t width, int32_t height, int zoom) {
    ViewScrollBars bars;
    // Bars are only ever added, so this settles within two rounds.
    for (int round = 0; round < 3; ++round) {
        RECT left = area;
        // A bar's breadth comes off the other direction. A 500 × 600 picture at 100 % in a 500 ×
        // 400 area first needs only the vertical bar; with 17 pixels gone, 500 exceeds 483 and the
        // horizontal one follows.
        if (bars.vertical) left.right = std::max(left.left + 1, left.right - bar.cx);
        if (bars.horizontal) left.bottom = std::max(left.top + 1, left.bottom - bar.cy);
        const SIZE shown = ViewShownSize(left, width, height, zoom);
        const bool horizontal = bars.horizontal || shown.cx > left.right - left.left;
        const bool vertical = bars.vertical || shown.cy > left.bottom - left.top;
        if (horizontal == bars.horizontal && vertical == bars.vertical) break;
        bars = {horizontal, vertical};
    }
    return bars;
}

POINT ViewClientToImage(const RECT& rect, int32_t width, int32_t height, POINT client) {
    // Never zero, as it divides below; the 64-bit type keeps offset times size from overflowing.
    const int64_t shownWidth = std::max<LONG>(rect.right - rect.left, 1);
    const int64_t shownHeight = std::max<LONG>(rect.bottom - rect.top, 1);
    const int64_t x = FloorDiv((int64_t(client.x) - rect.left) * width, shownWidth);
    const int64_t y = FloorDiv((int64_t(client.y) - rect.top) * height, shownHeight);
    return {LONG(std::clamp<int64_t>(x, 0, width)), LONG(std::clamp<int64_t>(y, 0, height))};
}

namespace {

// The distance from the shown picture's start to the anchor after the zoom:
// proportional, but inside the shown span of the picture pixel the anchor
// was over, so that the same pixel stays under it.
int64_t AnchorOffset(int64_t before, int64_t shownBefore, int64_t shownAfter, int64_t size) {
    // An anchor beside the picture is treated as being over the nearest edge pixel.
    const int64_t pixel = std::clamp<int64_t>(FloorDiv(before * size, shownBefore), 0, size - 1);
    const int64_t first = CeilDiv(pixel * shownAfter, size);
    // When shrinking, a picture pixel may get no shown pixel of its own; max then keeps the range
    // valid for the clamp.
    const int64_t last = std::max(first, CeilDiv((pixel + 1) * shownAfter, size) - 1);
    // With 10 pixels going from 10 shown to 15, offset 3 scales to 4, which belongs to pixel 2;
    // pixel 3 covers only offset 5, so the result is 5.
    return std::clamp(FloorDiv(before * shownAfter, shownBefore), first, last);
}

}  // namespace

EditorView ZoomedAround(const RECT& area, int32_t width, int32_t height, const EditorView& view, int newZoom,
                        POINT anchor) {
    if (width <= 0 || height <= 0) return view;
    const RECT before = ViewImageRect(area, width, height, view);
    const SIZE after = ViewShownSize(area, width, height, newZoom);
    EditorView zoomed;
    zoomed.zoom = newZoom;
    const int64_t offsetX =
        AnchorOffset(int64_t(anchor.x) - before.left, before.right - before.left, after.cx, width);
    const int64_t offsetY =
        AnchorOffset(int64_t(anchor.y) - before.top, before.bottom - before.top, after.cy, height);
    // The picture's new start puts the anchor at that offset: scroll = area start − picture start.
    zoomed.scroll = {LONG(area.left - (anchor.x - offsetX)), LONG(area.top - (anchor.y - offsetY))};
    // Limiting comes last and wins over the anchor: near an edge, or once the picture fits the
    // area, the pixel may move away from the pointer.
    return LimitedView(area, width, height, zoomed);
}

}  // namespace fw
