/*
 * Pins down, with literal coordinates, the pixel arithmetic of a rectangular screen selection:
 * which DPI applies at a point, which edge or corner is hit, and how drawing, moving, resizing,
 * snapping and nudging change the rectangle. Most tests are tables of rows run through one call,
 * with monitors supplied by the layout helpers. Drag tests build a SelectionState as it stands at
 * the button press, pass it with a DragContext to UpdateSelectionDrag and check the state
 * afterwards. Rectangles are half-open throughout: left and top belong to them, right and bottom
 * do not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "overlay/selection_geometry.h"
#include "overlay_test_layouts.h"

namespace {

using fw::DisplaySnapshot;
using fw::HitCode;
using fw::PixelPoint;
using fw::PixelRect;
using fw::SelectionState;
using overlay_test::Dual;
using overlay_test::HighDpi;
using overlay_test::Layout;
using overlay_test::Text;
using overlay_test::WithNegative;

// The rows fit 6 * dpi / 96 with different rounding. The tolerance is cut down, so 120 DPI gives
// 7.5 and then 7, while the snap distance is rounded, giving 8. At 72 DPI the value is 4.5, yet a
// tolerance of 5 is expected, so plain truncation is not enough for small DPIs.
TEST(SelectionGeometry, DpiDependentSizes) {
    struct Case {
        int32_t dpi;
        int32_t tolerance;
        int32_t snap;
    } cases[] = {
        {72, 5, 5}, {95, 5, 6}, {96, 6, 6}, {120, 7, 8}, {144, 9, 9}, {168, 10, 11}, {192, 12, 12},
    };
    for (const Case& c : cases) {
        // Tags a failure with the row's DPI, since the expectations inside the loop share the same
        // source lines for every row.
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(fw::EdgeTolerance(c.dpi), c.tolerance);
        EXPECT_EQ(fw::SnapDistance(c.dpi), c.snap);
    }
}

TEST(SelectionGeometry, MonitorAtPointPicksTheFirstContainingElseTheFirstMonitor) {
    const DisplaySnapshot dual = Dual();
    // The pair 1919 and 1920 fixes the shared border: a monitor's right coordinate already belongs
    // to its neighbour, so the answer jumps from 96 to 144 within one pixel.
    EXPECT_EQ(fw::DpiAtPoint(dual, 1919, 500), 96);
    EXPECT_EQ(fw::DpiAtPoint(dual, 1920, 500), 144);
    EXPECT_EQ(fw::DpiAtPoint(dual, 2500, 1050), 96);  // below the shorter monitor: in no monitor
    EXPECT_EQ(fw::DpiAtPoint(WithNegative(), -1, -1), 120);
    // With no monitors there is no first one to fall back on, and 96 is still expected, so callers
    // get a usable DPI from an empty snapshot.
    EXPECT_EQ(fw::DpiAtPoint(DisplaySnapshot{}, 0, 0), 96);
}

// The reach is inclusive on both sides of an edge and depends on the point, not on the selection.
// For the box at 96 DPI, x = 94 is 6 from the left edge and hits, while x = 93 is 7 away and
// misses.
TEST(SelectionGeometry, HitTestUsesTheToleranceOfTheMonitorUnderThePoint) {
    const PixelRect box{100, 100, 500, 400};
    const PixelRect onSecond{2000, 100, 2500, 500};  // 144 DPI: t = 9
    // One selection gets two tolerances. Its right edge is still hit at 2109, 9 away on the 144
    // DPI monitor, but its left edge only down to 1794, 6 away on the 96 DPI one.
    const PixelRect spanning{1800, 100, 2100, 500};  // edges on both monitors
    // The bottom is at 1024, so a point at y = 1030 lies below the second monitor and in no
    // monitor. The fallback of 96 DPI gives a reach of 6: 1030 hits and 1031 misses, although 144
    // DPI would have accepted both.
    const PixelRect gapReaching{2000, 100, 2500, 1024};
    const PixelRect onNegative{-900, -100, -300, 300};  // 120 DPI: t = 7
    const PixelRect big{1000, 1000, 2000, 1500};        // 192 DPI: t = 12
    // A corner needs both axes in reach. The point (94, 94) is 6 from the left and the top and
    // hits the corner, but (94, 93) is 7 above the top and hits nothing, even though its x alone
    // would match the left edge.
    struct Case {
        const char* what;
        DisplaySnapshot snapshot;
        PixelRect selection;
        int32_t x, y;
        int32_t hit;
    } cases[] = {
        {"left edge at 96 dpi, 6 away", Dual(), box, 94, 200, fw::HitLeft},
        {"7 left of it", Dual(), box, 93, 200, fw::HitNone},
        {"just inside the left edge", Dual(), box, 106, 200, fw::HitLeft},
        {"7 inside the left edge", Dual(), box, 107, 200, fw::HitInside},
        {"right edge, 6 beyond", Dual(), box, 506, 200, fw::HitRight},
        {"7 beyond the right edge", Dual(), box, 507, 200, fw::HitNone},
        {"top edge, 6 above", Dual(), box, 300, 94, fw::HitTop},
        {"7 above the top", Dual(), box, 300, 93, fw::HitNone},
        {"bottom edge, 6 below", Dual(), box, 300, 406, fw::HitBottom},
        {"7 below the bottom", Dual(), box, 300, 407, fw::HitNone},
        {"top-left corner", Dual(), box, 96, 96, fw::HitTopLeft},
        {"top-left corner at the reach limit", Dual(), box, 94, 94, fw::HitTopLeft},
        {"beside the corner but beyond the vertical reach", Dual(), box, 94, 93, fw::HitNone},
        {"top-right corner", Dual(), box, 503, 97, fw::HitTopRight},
        {"bottom-left corner", Dual(), box, 98, 404, fw::HitBottomLeft},
        {"bottom-right corner", Dual(), box, 505, 406, fw::HitBottomRight},
        {"inside", Dual(), box, 300, 200, fw::HitInside},
        {"outside", Dual(), box, 800, 800, fw::HitNone},
        {"nothing selected", Dual(), PixelRect{}, 0, 0, fw::HitNone},
        {"144 dpi: 9 left", Dual(), onSecond, 1991, 300, fw::HitLeft},
        {"144 dpi: 10 left", Dual(), onSecond, 1990, 300, fw::HitNone},
        {"144 dpi: 9 below", Dual(), onSecond, 2200, 509, fw::HitBottom},
        {"144 dpi: 10 below", Dual(), onSecond, 2200, 510, fw::HitNone},
        {"spanning: right edge read at 144 dpi", Dual(), spanning, 2109, 300, fw::HitRight},
        {"spanning: left edge read at 96 dpi", Dual(), spanning, 1794, 300, fw::HitLeft},
        {"spanning: 7 left at 96 dpi", Dual(), spanning, 1793, 300, fw::HitNone},
        {"point in no monitor uses the first monitor's 96 dpi", Dual(), gapReaching, 2300, 1030, fw::HitBottom},
        {"point in no monitor, 7 below", Dual(), gapReaching, 2300, 1031, fw::HitNone},
        {"120 dpi at negative coordinates: 7 left", WithNegative(), onNegative, -907, 0, fw::HitLeft},
        {"120 dpi: 8 left", WithNegative(), onNegative, -908, 0, fw::HitNone},
        {"120 dpi: 7 above", WithNegative(), onNegative, -600, -107, fw::HitTop},
        {"120 dpi: 8 above", WithNegative(), onNegative, -600, -108, fw::HitNone},
        {"120 dpi: inside", WithNegative(), onNegative, -600, 0, fw::HitInside},
        {"192 dpi: 12 left", HighDpi(), big, 988, 1200, fw::HitLeft},
        {"192 dpi: 13 left", HighDpi(), big, 987, 1200, fw::HitNone},
        {"192 dpi: bottom-right corner 12 out", HighDpi(), big, 2012, 1512, fw::HitBottomRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fw::HitTestSelection(c.selection, c.snapshot, c.x, c.y), c.hit);
    }
}

// When opposite edges are both in reach, left is tested before right and top before bottom; the
// nearer edge is not preferred.
TEST(SelectionGeometry, LeftAndTopEdgesWinOnNarrowSelections) {
    const DisplaySnapshot dual = Dual();
    // Only 10 wide, so at 96 DPI the reaches of 6 overlap. At x = 110 the left edge is 10 away and
    // drops out, which is what lets the right edge be grabbed at all.
    const PixelRect narrow{100, 100, 110, 400};
    EXPECT_EQ(fw::HitTestSelection(narrow, dual, 105, 200), fw::HitLeft);   // 5 from both edges
    EXPECT_EQ(fw::HitTestSelection(narrow, dual, 104, 200), fw::HitLeft);
    EXPECT_EQ(fw::HitTestSelection(narrow, dual, 110, 200), fw::HitRight);  // exactly on the right edge
    EXPECT_EQ(fw::HitTestSelection(narrow, dual, 116, 200), fw::HitRight);
    const PixelRect flat{100, 100, 500, 110};
    EXPECT_EQ(fw::HitTestSelection(flat, dual, 300, 105), fw::HitTop);
    EXPECT_EQ(fw::HitTestSelection(flat, dual, 300, 110), fw::HitBottom);
    // Even a one-pixel selection stays resizable from the bottom right: (107, 107) is 7 from the
    // left and top but 6 from the right and bottom.
    const PixelRect tiny{100, 100, 101, 101};
    EXPECT_EQ(fw::HitTestSelection(tiny, dual, 100, 100), fw::HitTopLeft);
    EXPECT_EQ(fw::HitTestSelection(tiny, dual, 107, 107), fw::HitBottomRight);
}

TEST(SelectionGeometry, HandlesAndTheirEdges) {
    // Odd sums show how middles are rounded: (100 + 501) / 2 gives 300 and (100 + 401) / 2 gives
    // 250.
    const PixelRect s{100, 100, 501, 401};
    // Handles run clockwise from the top-left corner, even numbers on corners and odd ones on edge
    // middles. Right and bottom handles sit on the exclusive coordinate, 501 and 401, not on the
    // last covered pixel.
    const PixelPoint points[8] = {{100, 100}, {300, 100}, {501, 100}, {501, 250},
                                  {501, 401}, {300, 401}, {100, 401}, {100, 250}};
    // Edge codes are bits: 1 left, 2 right, 4 top, 8 bottom. A corner is the sum of its two edges,
    // so handle 0 is 1 + 4 = 5 and handle 4 is 2 + 8 = 10. The drag tables below use the same
    // numbers as pressHit.
    const int32_t edges[8] = {5, 4, 6, 2, 10, 8, 9, 1};
    for (int32_t h = 0; h < 8; ++h) {
        SCOPED_TRACE(h);
        EXPECT_EQ(Text(fw::SelectionHandlePoint(s, h)), Text(points[h]));
        EXPECT_EQ(fw::HandleEdges(h), edges[h]);
    }
    // Numbers just outside 0 to 7 must give no edges. This matters for -1, which the nudge test
    // uses to mean that no single handle is active.
    EXPECT_EQ(fw::HandleEdges(-1), fw::HitNone);
    EXPECT_EQ(fw::HandleEdges(8), fw::HitNone);
    // The middle truncates toward zero at negative coordinates.
    EXPECT_EQ(Text(fw::SelectionHandlePoint(PixelRect{-5, -5, 0, 0}, 1)), Text(PixelPoint{-2, -5}));
}

TEST(SelectionGeometry, MoveRectWithinKeepsTheSize) {
    const PixelRect bounds{-1280, -200, 1920, 1080};
    // Each axis is shifted and then pushed back whole, never trimmed. Moving {1800..1900} by 50
    // gives 1850..1950, which returns to 1820..1920. If the rectangle is larger than the bounds,
    // both limits cannot hold: 100 wide within 20..80 ends at 80 and so starts at -20, outside the
    // left limit.
    struct Case {
        const char* what;
        PixelRect rect;
        int32_t dx, dy;
        PixelRect bounds;
        PixelRect expected;
    } cases[] = {
        {"free move", {100, 100, 500, 400}, 30, -40, bounds, {130, 60, 530, 360}},
        {"stops at the right and bottom", {100, 100, 500, 400}, 5000, 5000, bounds, {1520, 780, 1920, 1080}},
        {"stops at negative left and top", {100, 100, 500, 400}, -5000, -5000, bounds, {-1280, -200, -880, 100}},
        {"one axis limited, the other free", {1800, 100, 1900, 200}, 50, 10, bounds, {1820, 110, 1920, 210}},
        {"too wide: the right limit wins", {0, 0, 100, 10}, 0, 0, {20, 0, 80, 100}, {-20, 0, 80, 10}},
        {"too tall: the bottom limit wins", {0, 0, 10, 100}, 0, 0, {0, 20, 100, 80}, {0, -20, 10, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(fw::MoveRectWithin(c.rect, c.dx, c.dy, c.bounds)), Text(c.expected));
    }
}

TEST(SelectionGeometry, WindowPickingTakesTheTopmostWindowContainingThePointClipped) {
    const PixelRect dualBounds = Dual().virtualBounds;
    const PixelRect negBounds = WithNegative().virtualBounds;
    // The list runs from front to back, and the first window containing the point is taken, so
    // reordering these entries changes the expected results.
    const std::vector<PixelRect> windows = {
        {100, 100, 400, 400},        // small dialog on top
        {0, 0, 1000, 800},           // editor below it
        {3000, 900, 3500, 1300},     // hanging off the second monitor
        {-8, -8, 1928, 1088},        // maximised, frame beyond the monitor
    };
    // Clipping uses the whole desktop, not the monitor under the point. The maximised window keeps
    // its right side at 1928 on the dual layout, whose bounds reach 3200, but is cut to 1920 on
    // the negative one. There its left side stays at -8, because that desktop starts at -1280.
    struct Case {
        const char* what;
        int32_t x, y;
        PixelRect bounds;
        PixelRect expected;
    } cases[] = {
        {"topmost wins", 200, 200, dualBounds, {100, 100, 400, 400}},
        {"right edge is outside: the next window is found", 400, 200, dualBounds, {0, 0, 1000, 800}},
        {"bottom edge is outside", 200, 400, dualBounds, {0, 0, 1000, 800}},
        {"clipped to the virtual bounds", 1500, 900, dualBounds, {0, 0, 1928, 1080}},
        {"clipped on the second monitor", 3100, 1000, dualBounds, {3000, 900, 3200, 1080}},
        {"no window there", 2500, 100, dualBounds, {}},
        {"clipped at negative bounds", 1500, 900, negBounds, {-8, -8, 1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRect picked = fw::PickWindowAt(windows, c.x, c.y, c.bounds);
        EXPECT_EQ(Text(picked), Text(c.expected));
    }
    // An empty window list gives the same empty rectangle as a point that no window covers, so
    // callers need just one check.
    EXPECT_EQ(Text(fw::PickWindowAt({}, 10, 10, dualBounds)), Text(PixelRect{}));
    // A window wholly outside the desktop leaves nothing, not an inverted rectangle.
    EXPECT_EQ(Text(fw::ClipWindowToBounds(PixelRect{4000, 0, 4500, 500}, dualBounds)), Text(PixelRect{}));
}

// One drag from press to a single move. The tables initialise it by position, so the order of the
// fields must not change without changing every row.
struct DragCase {
    const char* what;
    DisplaySnapshot snapshot;
    PixelRect pressSelection;
    // Selects what the drag does: 0 draws a new rectangle, 16 moves the existing one, and a sum of
    // edge bits resizes those edges.
    int32_t pressHit;
    PixelPoint press;
    PixelPoint move;
    bool snap;
    PixelRect window;  // the only window on the desktop (empty for none)
    PixelRect expected;
};

// Replays a press followed by one move and returns the resulting selection. Each call starts from
// a fresh state, so rows cannot influence one another.
PixelRect RunDrag(const DragCase& c) {
    SelectionState state;
    // At the press, the current selection and the remembered one are equal. A move or resize needs
    // the remembered rectangle as its base, while a drawing row leaves both empty.
    state.selection = c.pressSelection;
    state.pressSelection = c.pressSelection;
    state.pressHit = static_cast<HitCode>(c.pressHit);
    state.pressPoint = c.press;
    state.dragging = true;
    const std::vector<PixelRect> windows = {c.window};
    const PixelRect vb = c.snapshot.virtualBounds;
    // The two 4s are the drag width and height that a move must reach before it counts. The
    // callback captures locals by reference, which is fine only because the context does not
    // outlive this function.
    fw::DragContext context{c.snapshot, 4, 4, c.snap,
                            [&](int32_t x, int32_t y) { return fw::PickWindowAt(windows, x, y, vb); }};
    fw::UpdateSelectionDrag(state, context, c.move.x, c.move.y);
    // Guards against a row whose travel is too short to start the drag, which would return the
    // untouched selection. EXPECT is needed here because ASSERT macros only compile in functions
    // returning void.
    EXPECT_TRUE(state.moved);
    return state.selection;
}

TEST(SelectionGeometry, DrawingMovingAndResizingStayInsideTheDesktop) {
    const PixelRect box{100, 100, 500, 400};
    const PixelRect none{};
    // Resized edges may cross and the result is reordered: the left edge dragged from 100 to 700
    // past the right edge at 500 gives 500..700. Moves keep their size, while drawing and resizing
    // are cut at the desktop. If cutting leaves nothing, one column or row remains inside: a left
    // edge pushed to 3300 gives 3199..3200. In that case the other axis also grows by one, so
    // bottom 400 becomes 401.
    const DragCase cases[] = {
        {"draw down-right", Dual(), none, 0, {100, 100}, {400, 300}, false, none, {100, 100, 400, 300}},
        {"draw up-left", Dual(), none, 0, {400, 300}, {100, 100}, false, none, {100, 100, 400, 300}},
        {"draw flat keeps one pixel", Dual(), none, 0, {100, 100}, {200, 100}, false, none, {100, 100, 200, 101}},
        {"draw across both monitors", Dual(), none, 0, {1800, 500}, {2500, 900}, false, none, {1800, 500, 2500, 900}},
        {"draw out past the bottom right", Dual(), none, 0, {3000, 900}, {3500, 1300}, false, none,
         {3000, 900, 3200, 1080}},
        {"draw out past negative top left", WithNegative(), none, 0, {-100, -50}, {-5000, -5000}, false, none,
         {-1280, -200, -100, -50}},
        {"move stops at the right, size kept", Dual(), box, 16, {300, 200}, {5300, -4800}, false, none,
         {2800, 0, 3200, 300}},
        {"move stops at negative left and top", WithNegative(), {-1000, -100, -500, 100}, 16, {-800, 0},
         {-2000, -500}, false, none, {-1280, -200, -780, 0}},
        {"left edge past the right edge flips", Dual(), box, 1, {100, 200}, {700, 250}, false, none,
         {500, 100, 700, 400}},
        {"bottom-right corner past the top-left flips", Dual(), box, 10, {500, 400}, {50, 60}, false, none,
         {50, 60, 100, 100}},
        {"left edge onto the right edge keeps one pixel", Dual(), box, 1, {100, 200}, {500, 200}, false, none,
         {500, 100, 501, 400}},
        {"right edge cut at the virtual bounds", Dual(), box, 2, {500, 200}, {5000, 200}, false, none,
         {100, 100, 3200, 400}},
        {"top edge cut at negative bounds", WithNegative(), {-1000, -100, -500, 100}, 4, {-800, -100},
         {-800, -900}, false, none, {-1000, -200, -500, 100}},
        {"left edge pushed onto the desktop's far right keeps the last column", Dual(), {3000, 100, 3200, 400}, 1,
         {3000, 200}, {3300, 200}, false, none, {3199, 100, 3200, 401}},
        {"top edge pushed onto the desktop's bottom keeps the last row", Dual(), {100, 1000, 500, 1080}, 4,
         {300, 1000}, {300, 1500}, false, none, {100, 1079, 501, 1080}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(RunDrag(c)), Text(c.expected));
    }
}

// Only resized edges snap, and the distance comes from the monitor under the cursor. A right edge
// at 1929 is 9 from 1920 and snaps because the cursor is on the 144 DPI monitor; at 96 DPI the
// limit would be 6.
TEST(SelectionGeometry, SnappingRulesAndPrecedence) {
    const PixelRect box{100, 100, 500, 400};
    const PixelRect none{};
    // The lower monitor is 5 pixels wider, so an edge at 1922 is within 6 of both 1920 and 1925.
    // The later monitor in the list wins, not the nearer edge: 1925 here, and 1920 when the order
    // is reversed.
    const DisplaySnapshot stacked = Layout({{{0, 0, 1920, 1080}, 96}, {{0, 1080, 1925, 2000}, 96}});
    const DisplaySnapshot stackedReversed = Layout({{{0, 1080, 1925, 2000}, 96}, {{0, 0, 1920, 1080}, 96}});
    // Candidates rank by kind, not by distance. Window edges beat monitor edges, and a window's
    // right or bottom beats its left or top: with a window at 1000..1004 and an edge at 1002, both
    // are 2 away and 1004 is taken. In the last row the left edge goes from 1007 to 1010, meeting
    // the right edge; the empty result becomes {1010, 100, 1011, 401}, one larger on both axes.
    const DragCase cases[] = {
        {"right edge 6 from the monitor's right at 96 dpi", Dual(), box, 2, {500, 200}, {1914, 200}, true, none,
         {100, 100, 1920, 400}},
        {"7 away stays", Dual(), box, 2, {500, 200}, {1913, 200}, true, none, {100, 100, 1913, 400}},
        {"cursor on the 144 dpi monitor: 9 away snaps", Dual(), box, 2, {500, 200}, {1929, 200}, true, none,
         {100, 100, 1920, 400}},
        {"cursor on the 144 dpi monitor: 10 away stays", Dual(), box, 2, {500, 200}, {1930, 200}, true, none,
         {100, 100, 1930, 400}},
        {"left edge to the next monitor's left at 120 dpi (8)", WithNegative(), {-900, 100, 300, 500}, 1,
         {-900, 300}, {-8, 300}, true, none, {0, 100, 300, 500}},
        {"top edge to a negative monitor top at 120 dpi", WithNegative(), {-900, -100, -300, 300}, 4,
         {-600, -100}, {-600, -192}, true, none, {-900, -200, -300, 300}},
        {"bottom-left corner snaps both edges", Dual(), box, 9, {100, 400}, {4, 1075}, true, none,
         {0, 100, 500, 1080}},
        {"192 dpi: 12 away snaps", HighDpi(), box, 2, {500, 200}, {3828, 200}, true, none, {100, 100, 3840, 400}},
        {"192 dpi: 13 away stays", HighDpi(), box, 2, {500, 200}, {3827, 200}, true, none, {100, 100, 3827, 400}},
        {"a window edge wins over a monitor edge", Dual(), box, 2, {500, 200}, {1917, 200}, true,
         {1915, 50, 2600, 700}, {100, 100, 1915, 400}},
        {"a window's right edge wins over its left", Dual(), {900, 150, 1500, 450}, 1, {900, 300}, {1002, 300},
         true, {1000, 100, 1004, 500}, {1004, 150, 1500, 450}},
        {"a window's bottom edge wins over its top", Dual(), box, 8, {300, 400}, {300, 602}, true,
         {200, 600, 800, 604}, {100, 100, 500, 604}},
        {"the later monitor wins", stacked, box, 2, {500, 200}, {1922, 200}, true, none, {100, 100, 1925, 400}},
        {"the later monitor wins, other order", stackedReversed, box, 2, {500, 200}, {1922, 200}, true, none,
         {100, 100, 1920, 400}},
        {"a window not under the cursor is no candidate", Dual(), box, 2, {500, 200}, {1917, 200}, true,
         {1000, 500, 1915, 900}, {100, 100, 1920, 400}},
        {"snapping off", Dual(), box, 2, {500, 200}, {1917, 200}, false, {1915, 50, 2600, 700},
         {100, 100, 1917, 400}},
        {"drawing never snaps", Dual(), none, 0, {100, 100}, {1917, 1077}, true, {1915, 50, 2600, 1080},
         {100, 100, 1917, 1077}},
        {"moving never snaps", Dual(), box, 16, {300, 200}, {203, 200}, true, none, {3, 100, 403, 400}},
        {"an edge snapped onto the opposite edge: rebuilt from the corners", Dual(), {1000, 100, 1010, 400}, 1,
         {1000, 200}, {1007, 200}, true, {900, 100, 1010, 500}, {1010, 100, 1011, 401}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(RunDrag(c)), Text(c.expected));
    }
}

TEST(SelectionGeometry, SnappingRefreshesTheHoverWindowOnlyWhileResizing) {
    const DisplaySnapshot dual = Dual();
    // Reaches below the desktop on purpose, so that the stored hover window shows the clipped
    // bottom of 1080 instead of 1300.
    const PixelRect window{1915, 50, 2600, 1300};
    std::vector<PixelPoint> asked;
    // Records every query, so the test can check both how often the picker is called and with
    // which point. The captures are references, so clearing the list between steps also affects
    // this callback.
    fw::DragContext context{dual, 4, 4, true, [&](int32_t x, int32_t y) {
                                asked.push_back({x, y});
                                return fw::PickWindowAt({window}, x, y, dual.virtualBounds);
                            }};
    SelectionState state;
    state.pressSelection = state.selection = {100, 100, 500, 400};
    state.pressPoint = {500, 200};
    state.pressHit = fw::HitRight;
    fw::UpdateSelectionDrag(state, context, 1917, 210);
    // ASSERT stops the test here if nothing was recorded, since the next line reads the first
    // element.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Text(asked[0]), Text(PixelPoint{1917, 210}));
    EXPECT_EQ(Text(state.hoverWindow), Text(PixelRect{1915, 50, 2600, 1080}));

    // Drawing and moving must not query windows even though snapping is still on.
    for (int32_t hit : {int32_t(fw::HitNone), int32_t(fw::HitInside)}) {
        SCOPED_TRACE(hit);
        asked.clear();
        SelectionState other = state;
        // The copy carries the hover window and the moved flag from the resize above. Both are
        // reset so that the checks below see only what this call does; the move from 500 to 1917
        // is far beyond the drag size, so the threshold cannot explain a missing query.
        other.hoverWindow = {};
        other.moved = false;
        other.pressHit = static_cast<HitCode>(hit);
        fw::UpdateSelectionDrag(other, context, 1917, 210);
        EXPECT_TRUE(asked.empty());
        EXPECT_TRUE(other.hoverWindow.Empty());
    }
    // Same resize as at the start, with only the snap switch changed, so the missing query is due
    // to that switch.
    context.snap = false;
    asked.clear();
    fw::UpdateSelectionDrag(state, context, 1900, 210);
    EXPECT_TRUE(asked.empty());
}

// The calls on the first state build on each other: the second sets the moved flag that the third
// depends on, so their order matters.
TEST(SelectionGeometry, MovesWithinTheSystemDragSizeChangeNothingUntilTheFirstLargerMove) {
    const DisplaySnapshot dual = Dual();
    // Unequal width and height reveal an axis mix-up. The null callback is never needed, because
    // snapping is off.
    fw::DragContext context{dual, 4, 6, false, nullptr};
    SelectionState state;
    state.pressPoint = {100, 100};
    state.dragging = true;
    state.doubleClick = true;
    state.clickPending = true;

    // Travels 3 across and 5 down, each one short of its limit of 4 and 6. The click flags must
    // survive, so a shaky press can still end as a click or double click.
    fw::UpdateSelectionDrag(state, context, 103, 105);
    EXPECT_FALSE(state.moved);
    EXPECT_TRUE(state.doubleClick);
    EXPECT_TRUE(state.clickPending);
    EXPECT_TRUE(state.selection.Empty());

    // Reaching one limit exactly is enough: 3 across is still too little, but 6 up starts the drag
    // and cancels the pending click.
    fw::UpdateSelectionDrag(state, context, 97, 94);  // 6 up: the height is reached
    EXPECT_TRUE(state.moved);
    EXPECT_FALSE(state.doubleClick);
    EXPECT_FALSE(state.clickPending);
    EXPECT_EQ(Text(state.selection), Text(PixelRect{97, 94, 100, 100}));

    // Only 1 pixel from the press, but the threshold no longer applies once the drag has started.
    // The rectangle is rebuilt from the press point, so it switches to the other side of it.
    fw::UpdateSelectionDrag(state, context, 101, 101);  // small moves count now
    EXPECT_EQ(Text(state.selection), Text(PixelRect{100, 100, 101, 101}));

    // A grabbed edge that has not left the drag rectangle leaves the selection alone.
    SelectionState resize;
    resize.selection = resize.pressSelection = {100, 100, 500, 400};
    resize.pressPoint = {500, 200};
    resize.pressHit = fw::HitRight;
    fw::UpdateSelectionDrag(resize, context, 497, 205);
    EXPECT_FALSE(resize.moved);
    EXPECT_EQ(Text(resize.selection), Text(PixelRect{100, 100, 500, 400}));
}

// Handle -1 shifts the whole selection and keeps its size at the bounds; handles 0 to 7 move just
// the edges they own and ignore the other axis. Unlike a drag, a nudge never flips the rectangle:
// in 100..105 the left edge moved right by 10 stops at 104, leaving one pixel.
TEST(SelectionGeometry, NudgeMovesTheSelectionOrTheActiveHandle) {
    const PixelRect dual = Dual().virtualBounds;
    const PixelRect neg = WithNegative().virtualBounds;
    const PixelRect box{100, 100, 500, 400};
    struct Case {
        const char* what;
        PixelRect bounds;
        PixelRect selection;
        int32_t handle;
        int32_t dx, dy;
        PixelRect expected;
    } cases[] = {
        {"whole selection left", dual, box, -1, -1, 0, {99, 100, 499, 400}},
        {"whole selection down 10", dual, box, -1, 0, 10, {100, 110, 500, 410}},
        {"whole selection held at the left, size kept", dual, {5, 100, 405, 400}, -1, -10, 0, {0, 100, 400, 400}},
        {"whole selection held at negative top", neg, {-500, -195, 0, 100}, -1, 0, -10, {-500, -200, 0, 95}},
        {"handle 0 left", dual, box, 0, -1, 0, {99, 100, 500, 400}},
        {"handle 0 up 10", dual, box, 0, 0, -10, {100, 90, 500, 400}},
        {"handle 0 stops one pixel before the right edge", dual, {100, 100, 105, 400}, 0, 10, 0,
         {104, 100, 105, 400}},
        {"handle 1 up", dual, box, 1, 0, -1, {100, 99, 500, 400}},
        {"handle 1 ignores left", dual, box, 1, -10, 0, box},
        {"handle 2 right stops at the bounds", dual, {3000, 100, 3195, 400}, 2, 10, 0, {3000, 100, 3200, 400}},
        {"handle 2 moves the top too", dual, box, 2, 0, -10, {100, 90, 500, 400}},
        {"handle 3 right", dual, box, 3, 1, 0, {100, 100, 501, 400}},
        {"handle 3 ignores up", dual, box, 3, 0, -10, box},
        {"handle 4 down stops at the bounds", dual, {100, 100, 500, 1075}, 4, 0, 10, {100, 100, 500, 1080}},
        {"handle 5 down", dual, box, 5, 0, 1, {100, 100, 500, 401}},
        {"handle 5 ignores right", dual, box, 5, 10, 0, box},
        {"handle 6 up stops one pixel below the top", dual, {100, 100, 500, 105}, 6, 0, -10,
         {100, 100, 500, 101}},
        {"handle 6 left", dual, box, 6, -10, 0, {90, 100, 500, 400}},
        {"handle 7 left stops at the bounds", dual, {3, 100, 500, 400}, 7, -10, 0, {0, 100, 500, 400}},
        {"handle 7 ignores down", dual, box, 7, 0, 10, box},
        {"handle 7 at negative bounds", neg, {-1275, 0, 0, 100}, 7, -10, 0, {-1280, 0, 0, 100}},
        {"nothing selected", dual, {}, -1, 10, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state for each row, with only the selection and the handle set, shows that a
        // nudge needs no press or drag data.
        SelectionState state;
        state.selection = c.selection;
        state.keyboardHandle = c.handle;
        fw::NudgeSelection(state, c.bounds, c.dx, c.dy);
        EXPECT_EQ(Text(state.selection), Text(c.expected));
    }
}

}  // namespace

namespace {

// The task's own word comes back once the selection stops being the pick.
TEST(SelectionGeometry, ModeWordOfAPickLastsWhileTheSelectionIsThePick) {
    const fw::PixelRect window{10, 20, 210, 120};
    const fw::PixelRect monitor{0, 0, 1920, 1080};
    // The current word holds while the selection equals the picked rectangle; otherwise the task's
    // word returns. Position counts as well as size: shifting the 200 by 100 window right by one
    // pixel already turns "window" back into "region".
    struct Case {
        const wchar_t* taskMode;
        fw::PixelRect picked;
        fw::PixelRect selection;
        const wchar_t* current;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"region", window, window, L"window", L"window"},
        {L"region", window, {11, 20, 211, 120}, L"window", L"region"},
        {L"region", window, {100, 100, 160, 140}, L"window", L"region"},
        {L"region", monitor, monitor, L"fullscreen", L"fullscreen"},
        {L"region", {}, {5, 5, 50, 50}, L"region", L"region"},
        // A window or last-region request that fell back to the overlay keeps its word.
        {L"window", {}, {5, 5, 50, 50}, L"window", L"window"},
        {L"last", window, {0, 0, 40, 40}, L"window", L"last"},
        // No overlay was opened: the word the capture gave stays.
        {L"", {}, monitor, L"fullscreen", L"fullscreen"},
    };
    for (const Case& c : cases) {
        SelectionState state;
        state.taskMode = c.taskMode;
        state.pickedRect = c.picked;
        state.selection = c.selection;
        // These rows have no description of their own, so the task word and the selection's left
        // coordinate are added to the message to identify the failing one.
        EXPECT_EQ(fw::SelectionModeWord(state, c.current), c.expected)
            << testing::PrintToString(std::wstring(c.taskMode)) << " " << c.selection.left;
    }
}

}  // namespace
