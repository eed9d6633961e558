#pragma once
// Where the overlay places its toolbar, information panel and magnifier.
// Sizes are physical pixels, worked out afresh from the selection and the
// cursor each time; nothing is stored.
#include <cstdint>

#include "capture/display_snapshot.h"
#include "capture/pixel_rect.h"
#include "overlay/selection_state.h"

namespace fw {

inline constexpr int32_t kToolbarButtonWidth = 72;
inline constexpr int32_t kToolbarHeight = 32;
inline constexpr int32_t kToolbarButtonsNormal = 10;
inline constexpr int32_t kToolbarButtonsFixedDefinition = 4;
inline constexpr int32_t kInfoPanelWidth = 300;
inline constexpr int32_t kInfoPanelHeight = 186;
inline constexpr int32_t kMagnifierPixels = 13;  // source square, before enlarging
inline constexpr int32_t kMagnifierZoom = 10;

// The toolbar under (or, near the monitor's bottom, above) the selection,
// right-aligned with it on the monitor that holds its bottom-right pixel;
// all zero while nothing is selected.
PixelRect OverlayToolbarRect(const PixelRect& selection, const DisplaySnapshot& snapshot,
                             bool fixedDefinition);

// The 1-based toolbar button whose column holds the point, 0 outside the toolbar.
int32_t ToolbarButtonAt(const PixelRect& toolbar, int32_t x, int32_t y);

// Half the side of a selection handle square (its side is 2 * size + 1).
int32_t SelectionHandleSize(int32_t dpi);

// Top-left corner of the information panel for the cursor on monitor m:
// below right of the cursor, held inside m on the right, above the cursor
// near the bottom.
PixelPoint InfoPanelOrigin(const PixelRect& monitor, PixelPoint cursor);

struct MagnifierView {
    PixelRect source;  // monitor-relative pixels that are enlarged
    PixelPoint cross;  // the cursor pixel's enlarged top-left, relative to the magnifier
};

// The source square around the cursor, held inside the monitor, and where
// the cursor pixel ends up in the enlarged picture.
MagnifierView MagnifierSource(const PixelRect& monitor, PixelPoint cursor);

}  // namespace fw
