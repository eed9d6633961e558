#pragma once
// The editor's view of its picture: a zoom level (or the opening view, 100 %
// or fitted) and, when the picture is larger than its area, how far it is
// scrolled. Plain integer geometry, so both widths agree to the pixel.
#include <windows.h>

#include <array>
#include <cstdint>

namespace fw {

struct ZoomScale {
    int32_t num;  // shown pixels per den picture pixels
    int32_t den;
};
inline constexpr std::array<ZoomScale, 13> kZoomLevels = {{
    {1, 8}, {1, 6}, {1, 4}, {1, 3}, {1, 2}, {2, 3}, {1, 1}, {3, 2}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1},
}};
inline constexpr int kZoom100 = 6;
inline constexpr int kZoomOpening = -1;  // 100 % when the picture fits the area, fitted otherwise
inline constexpr int kZoomFit = -2;      // the largest size that shows the whole picture

struct EditorView {
    int zoom = kZoomOpening;  // an index of kZoomLevels, or kZoomOpening
    POINT scroll = {0, 0};    // shown pixels of the picture left and above the area
};

// The shown picture's rectangle in client pixels (it may reach far beyond
// the area when zoomed in): centred where it is smaller than the area,
// scrolled where larger. The scroll it uses is limited to the picture.
RECT ViewImageRect(const RECT& area, int32_t width, int32_t height, const EditorView& view);
// The view with its scroll limited to what the picture offers.
EditorView LimitedView(const RECT& area, int32_t width, int32_t height, EditorView view);

// The shown size of the picture at the view's zoom.
SIZE ViewShownSize(const RECT& area, int32_t width, int32_t height, int zoom);
// The percentage the shown picture has of its own size, rounded.
int32_t ViewPercent(const RECT& area, int32_t width, int32_t height, int zoom);

// The next level above (step +1) or below (−1) what is shown now.
int SteppedZoom(const RECT& area, int32_t width, int32_t height, int zoom, int step);
// The view at newZoom that keeps the picture pixel under `anchor` (a client
// point) under it, as far as the picture's edges allow.
EditorView ZoomedAround(const RECT& area, int32_t width, int32_t height, const EditorView& view, int newZoom,
                        POINT anchor);

// Which scroll bars a picture needs in an area from which a shown bar takes
// its breadth (bar.cx for the upright bar, bar.cy for the level one): a
// bar taken for one direction may make the other needed too.
struct ViewScrollBars {
    bool horizontal = false;
    bool vertical = false;
};
ViewScrollBars NeededScrollBars(const RECT& area, SIZE bar, int32_t width, int32_t height, int zoom);

// The picture pixel under a client point: floor((p − left) × size / shown),
// limited to 0 … size (the far edge maps to the size).
POINT ViewClientToImage(const RECT& rect, int32_t width, int32_t height, POINT client);

}  // namespace fw
