/*
 * Checks with exact pixel values where the overlay puts its toolbar, info panel and magnifier,
 * which toolbar button a point hits, and how large the selection handles are. The tests run tables
 * of cases whose coordinates are virtual-desktop pixels, with right and bottom edges exclusive.
 * Toolbar cases pass a whole monitor layout, so they also decide which monitor supplies the DPI
 * and the limits, while panel and magnifier cases pass one monitor and expect the sizes for 96
 * DPI. Rectangles and points are compared as text, so a failure prints the coordinates.
 */
#include <gtest/gtest.h>

#include "overlay/overlay_layout.h"
#include "overlay_test_layouts.h"

namespace {

using fw::DisplaySnapshot;
using fw::PixelPoint;
using fw::PixelRect;
using overlay_test::Dual;
using overlay_test::Text;
using overlay_test::WithNegative;

// The monitor holding the selection's last pixel, right - 1 and bottom - 1, gives the sizes and
// limits. For {1800, 100, 2000, 1020} that is (1999, 1019) on the second one: 1020 + 15 + 48
// passes its bottom at 1024, so the toolbar goes above at 100 - 15 - 48 = 37, and its left, 2000 -
// 1188 = 812, is held at 1920. The normal toolbar has eleven buttons, the fixed definition four.
TEST(OverlayLayout, ToolbarSitsUnderTheSelectionRightAlignedOnItsMonitor) {
    struct Case {
        const char* what;
        DisplaySnapshot snapshot;
        PixelRect selection;
        bool fixedDefinition;
        PixelRect expected;
    } cases[] = {
        {"below, right-aligned", Dual(), {500, 300, 1500, 700}, false, {708, 710, 1500, 742}},
        {"fixed definition is shorter", Dual(), {500, 300, 1500, 700}, true, {1212, 710, 1500, 742}},
        {"42 above the bottom still below", Dual(), {500, 300, 1500, 1038}, false, {708, 1048, 1500, 1080}},
        {"41 above the bottom goes above", Dual(), {500, 300, 1500, 1039}, false, {708, 258, 1500, 290}},
        {"above but not past the monitor's top", Dual(), {500, 20, 1500, 1060}, false, {708, 0, 1500, 32}},
        {"near the left edge starts at the monitor's left", Dual(), {100, 300, 600, 700}, false,
         {0, 710, 792, 742}},
        {"fixed definition fits there", Dual(), {100, 300, 600, 700}, true, {312, 710, 600, 742}},
        {"fixed definition near the left edge", Dual(), {100, 300, 200, 700}, true, {0, 710, 288, 742}},
        // The second monitor is at 144 DPI: 108-pixel buttons, 48 high, 15 apart.
        {"the monitor of the last pixel: the second, shorter one", Dual(), {1800, 100, 2000, 1020}, false,
         {1920, 37, 3108, 85}},
        {"a selection ending at the seam belongs to the first", Dual(), {1000, 100, 1920, 500}, false,
         {1128, 510, 1920, 542}},
        {"at the far right of the second monitor", Dual(), {2900, 100, 3200, 500}, false, {2012, 515, 3200, 563}},
        {"last pixel in no monitor: the first monitor", Dual(), {2000, 900, 2500, 1080}, false,
         {1128, 858, 1920, 890}},
        // The negative monitor is at 120 DPI: 90-pixel buttons, 40 high, 12 apart.
        {"negative monitor, near its left and bottom", WithNegative(), {-1200, -100, -900, 800}, false,
         {-1280, -152, -290, -112}},
        {"negative monitor, fixed definition", WithNegative(), {-1200, -100, -900, 800}, true,
         {-1260, -152, -900, -112}},
        {"negative monitor, above held at its top", WithNegative(), {-1200, -190, -900, 800}, false,
         {-1280, -200, -290, -160}},
        {"nothing selected", Dual(), {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(fw::OverlayToolbarRect(c.selection, c.snapshot, c.fixedDefinition)), Text(c.expected));
    }
}

// Buttons count from 1 and 0 means none. The column is the distance from the left edge divided by
// 72: x = 923 gives 71 / 72, still the first, and 924 starts the second. The 648 pixels here hold
// nine columns, so 1499 is in the ninth and 1500 is outside.
TEST(OverlayLayout, ToolbarButtonsAre72PixelColumns) {
    const fw::OverlayToolbar toolbar{{852, 710, 1500, 742}, 72};
    struct Case {
        int32_t x, y;
        int32_t button;
    } cases[] = {
        {852, 710, 1}, {922, 741, 1}, {923, 720, 1},  // the gap after the drawn button counts
        {924, 720, 2}, {1499, 720, 9}, {1500, 720, 0}, {851, 720, 0}, {900, 742, 0}, {900, 709, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(fw::ToolbarButtonAt(toolbar, c.x, c.y), c.button);
    }
    // An empty toolbar must report no button even at its own corner.
    EXPECT_EQ(fw::ToolbarButtonAt(fw::OverlayToolbar{}, 0, 0), 0);
    // At 144 DPI the columns are 108 pixels wide.
    const fw::OverlayToolbar wide = fw::OverlayToolbarLayout({500, 300, 2500, 700}, Dual(), false);
    // The selection ends on the second monitor, which is what brings in the wider columns.
    EXPECT_EQ(wide.buttonWidth, 108);
    EXPECT_EQ(fw::ToolbarButtonAt(wide, wide.rect.left + 107, wide.rect.top), 1);
    EXPECT_EQ(fw::ToolbarButtonAt(wide, wide.rect.left + 108, wide.rect.top), 2);
    // The last pixel must belong to the last button, so the rectangle has to be exactly as wide as
    // its columns together.
    EXPECT_EQ(fw::ToolbarButtonAt(wide, wide.rect.right - 1, wide.rect.bottom - 1), fw::kToolbarButtonsNormal);
}

// The panel is 300 by 186. Flipped, it ends 16 above the cursor, so 859 - 16 - 186 = 657. Two
// limits win over following the cursor: the top stays at least 52 below the monitor's, and on a
// monitor narrower than the panel the left edge is kept while the right one sticks out.
TEST(OverlayLayout, InfoPanelFollowsTheCursorInsideItsMonitor) {
    const PixelRect primary{0, 0, 1920, 1080};
    const PixelRect negative{-1280, -200, 0, 824};
    struct Case {
        const char* what;
        PixelRect monitor;
        PixelPoint cursor;
        PixelPoint expected;
    } cases[] = {
        {"below right of the cursor", primary, {100, 100}, {124, 130}},
        {"held 300 from the right edge", primary, {1800, 100}, {1620, 130}},
        {"lowest cursor that keeps it below", primary, {500, 858}, {524, 888}},
        {"one lower flips it above", primary, {500, 859}, {524, 657}},
        {"never higher than 52 below the top", PixelRect{0, 0, 800, 200}, {10, 50}, {34, 52}},
        {"monitor narrower than the panel", PixelRect{0, 0, 200, 600}, {100, 100}, {0, 130}},
        {"negative monitor, right and bottom", negative, {-10, 700}, {-300, 498}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(fw::InfoPanelOrigin(c.monitor, c.cursor)), Text(c.expected));
    }
}

// The source is 13 by 13 pixels counted from the monitor's own corner, so it is never negative,
// and the cross is the cursor's offset in it times 10. At (-1275, -190) the cursor is 5 and 10
// pixels in: the left would be 5 - 6 = -1 and is held at 0, putting the cross at 50, while the top
// is 10 - 6 = 4 and the cross at 60.
TEST(OverlayLayout, MagnifierSourceStaysOnTheMonitorAndTheCrossFollowsTheCursor) {
    const PixelRect primary{0, 0, 1920, 1080};
    const PixelRect negative{-1280, -200, 0, 824};
    struct Case {
        const char* what;
        PixelRect monitor;
        PixelPoint cursor;
        PixelRect source;
        PixelPoint cross;
    } cases[] = {
        {"centred", primary, {500, 500}, {494, 494, 507, 507}, {60, 60}},
        {"top-left corner", primary, {0, 0}, {0, 0, 13, 13}, {0, 0}},
        {"bottom-right corner", primary, {1919, 1079}, {1907, 1067, 1920, 1080}, {120, 120}},
        {"negative monitor corner", negative, {-1280, -200}, {0, 0, 13, 13}, {0, 0}},
        {"near the negative monitor's corner", negative, {-1275, -190}, {0, 4, 13, 17}, {50, 60}},
        {"monitor smaller than the square", PixelRect{0, 0, 8, 5}, {7, 4}, {0, 0, 8, 5}, {70, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fw::MagnifierView view = fw::MagnifierSource(c.monitor, c.cursor);
        EXPECT_EQ(Text(view.source), Text(c.source));
        EXPECT_EQ(Text(view.cross), Text(c.cross));
    }
}

// The size is 3 scaled by the DPI and rounded down: 3 * 127 / 96 is just under 4 and gives 3,
// while 128 gives exactly 4.
TEST(OverlayLayout, HandleSizeFollowsTheDpi) {
    struct Case {
        int32_t dpi;
        int32_t size;
    } cases[] = {{96, 3}, {120, 3}, {127, 3}, {128, 4}, {144, 4}, {192, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(fw::SelectionHandleSize(c.dpi), c.size);
    }
}

}  // namespace
