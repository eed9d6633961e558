#pragma once
// Where the overlay places its toolbar, hint bar, information panel,
// magnifier and key panel. Sizes are physical pixels, worked out afresh from
// the selection, the cursor and the monitor's DPI each time; nothing is stored.
#include <cstdint>

#include "capture/display_snapshot.h"
#include "capture/pixel_rect.h"
#include "overlay/selection_state.h"

namespace fw {

inline constexpr int32_t kToolbarButtonsNormal = 11;
inline constexpr int32_t kToolbarButtonsFixedDefinition = 4;
inline constexpr int32_t kMagnifierPixels = 13;  // source square, before enlarging

// A 96-DPI size at dpi: scaled down to whole pixels as the edge tolerance
// is, so that text drawn in the monitor's font fits. Below 96 DPI the
// 96-DPI size is kept.
int32_t ScaleOverlayValue(int32_t value, int32_t dpi);

// Every size of the overlay's drawing at one DPI (96-DPI values in brackets).
struct OverlayMetrics {
    int32_t buttonWidth;   // toolbar column, the last pixel a gap [72]
    int32_t toolbarHeight; // [32]
    int32_t toolbarGap;    // between selection and toolbar [10]
    int32_t margin;        // hint bar from the monitor's edges [12]
    int32_t hintHeight;    // [34]
    int32_t textIndent;    // text from a box's left edge [8]
    int32_t panelWidth;    // [300]
    int32_t lineHeight;    // status and colour lines [28]
    int32_t zoom;          // magnifier pixels per screen pixel [10]
    int32_t panelOffsetX;  // panel from the cursor [24]
    int32_t panelOffsetY;  // [30]
    int32_t panelSlack;    // room kept under the panel before it flips [5]
    int32_t panelLift;     // flipped panel's bottom above the cursor [16]
    int32_t panelTopGap;   // flipped panel under the hint bar [6]

    int32_t MagnifierSize() const { return kMagnifierPixels * zoom; }
    int32_t PanelHeight() const { return 2 * lineHeight + MagnifierSize(); }
};
OverlayMetrics OverlayMetricsFor(int32_t dpi);

// The toolbar under (or, near the monitor's bottom, above) the selection,
// right-aligned with it on the monitor that holds its bottom-right pixel and
// sized for that monitor's DPI; rect all zero while nothing is selected.
struct OverlayToolbar {
    PixelRect rect;
    int32_t buttonWidth = 0;
};
OverlayToolbar OverlayToolbarLayout(const PixelRect& selection, const DisplaySnapshot& snapshot,
                                    bool fixedDefinition);
PixelRect OverlayToolbarRect(const PixelRect& selection, const DisplaySnapshot& snapshot, bool fixedDefinition);

// The 1-based toolbar button whose column holds the point, 0 outside the toolbar.
int32_t ToolbarButtonAt(const OverlayToolbar& toolbar, int32_t x, int32_t y);

// Half the side of a selection handle square (its side is 2 * size + 1).
int32_t SelectionHandleSize(int32_t dpi);

// The hint bar along the monitor's top edge, or along its bottom edge when
// the selection or the pointer is in the top band the bar would cover.
PixelRect HintBarRect(const PixelRect& monitor, int32_t dpi, const PixelRect& selection, PixelPoint cursor);

// Top-left corner of the information panel for the cursor on monitor m:
// below right of the cursor, held inside m on the right, above the cursor
// near the bottom.
PixelPoint InfoPanelOrigin(const PixelRect& monitor, PixelPoint cursor, int32_t dpi = 96);

struct MagnifierView {
    PixelRect source;  // monitor-relative pixels that are enlarged
    PixelPoint cross;  // the cursor pixel's enlarged top-left, relative to the magnifier
};

// The source square around the cursor, held inside the monitor, and where
// the cursor pixel ends up in the picture enlarged zoom times.
MagnifierView MagnifierSource(const PixelRect& monitor, PixelPoint cursor, int32_t zoom = 10);

// The magnifier helps where a pixel is being aimed at: while nothing is
// selected, while drawing and while an edge or corner is dragged; not over a
// finished selection that is only hovered or moved whole.
bool MagnifierShown(const SelectionState& state);

// Whether the magnifier's border is drawn dark (over light content) rather
// than light: the mean brightness of the enlarged BGRA pixels decides.
bool MagnifierBorderDark(const uint8_t* bits, int32_t stride, const PixelRect& source);

// The key panel, centred on the monitor, for rows lines of text.
PixelRect KeyPanelRect(const PixelRect& monitor, int32_t dpi, int32_t rows);
// Width of the key column inside the key panel.
int32_t KeyPanelKeyColumn(int32_t dpi);

// The note of a copied colour beside the pointer (above right of it, where
// the panel is not), held inside the monitor.
PixelRect ColourNoteRect(const PixelRect& monitor, int32_t dpi, PixelPoint cursor);

}  // namespace fw
