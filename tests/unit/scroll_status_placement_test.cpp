/*
 * Checks where the status box of a scrolling capture lands relative to the captured area, and how
 * its text and buttons are laid out. The first test gives PlaceScrollStatus an area, the monitors
 * and a full and a compact size per monitor, then compares the rectangle, monitor index and flags
 * it returns. The second pins ScrollStatusLayoutFor at three DPIs; its sizes at 96 and 144 are
 * those the placement cases use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scroll/status_placement.h"

namespace {

using fw::PixelRect;
using fw::StatusSize;

// One string holds all four edges, so a single comparison covers them and a failure shows both
// rectangles whole.
std::string Text(const PixelRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A gap of 8 pixels parts box and area at either DPI. In the first case the top is 500 + 8 = 508
// and the left 700 - 330 = 370. In the second, 1008 + 80 passes the monitor's bottom at 1040, so
// the box goes above, at 900 - 8 - 80 = 812.
TEST(ScrollStatusPlacement, BesideTheAreaElseAnotherMonitorElseTheFarthestCornerElseInsideTheArea) {
    const PixelRect one{0, 0, 1920, 1040};
    const PixelRect second{1920, 0, 3840, 1040};
    const PixelRect left{-1280, -200, 0, 824};
    const StatusSize at96{330, 80}, at144{495, 120};
    struct Case {
        const char* what;
        std::vector<PixelRect> monitors;
        std::vector<StatusSize> sizes;
        PixelRect area;
        PixelRect expected;
        // Index into monitors. An area spanning both is centred at x = 1920, the second monitor's
        // first column, so 1 is expected there.
        size_t monitor;
        bool overArea;
        bool compact = false;
    } cases[] = {
        {"below, right-aligned", {one}, {at96}, {300, 200, 700, 500}, {370, 508, 700, 588}, 0, false},
        {"no room below: above", {one}, {at96}, {300, 900, 700, 1000}, {370, 812, 700, 892}, 0, false},
        {"full height: right, held at the top", {one}, {at96}, {300, 0, 700, 1040}, {708, 0, 1038, 80}, 0, false},
        {"full height at the right edge: left", {one}, {at96}, {1500, 0, 1920, 1040}, {1162, 0, 1492, 80}, 0, false},
        {"narrow area near the left: below from the monitor's edge", {one}, {at96}, {10, 100, 110, 300},
         {0, 308, 330, 388}, 0, false},
        {"the only monitor covered: inside, bottom-right", {one}, {at96}, {0, 0, 1920, 1040},
         {1582, 952, 1912, 1032}, 0, true},
        {"first monitor covered: a corner of the second at its DPI", {one, second}, {at96, at144},
         {0, 0, 1920, 1040}, {3337, 912, 3832, 1032}, 1, false},
        {"area on the second monitor uses its size", {one, second}, {at96, at144}, {2000, 100, 2600, 500},
         {2105, 508, 2600, 628}, 1, false},
        {"negative monitor, below", {one, left}, {at96, at144}, {-1000, 0, -600, 300}, {-1095, 308, -600, 428}, 1,
         false},
        {"both monitors covered: inside the area on the centre's monitor", {one, second}, {at96, at144},
         {0, 0, 3840, 1040}, {3337, 912, 3832, 1032}, 1, true},
        {"80 pixels below, too few with the gap: a corner flush with the edges", {one}, {at96},
         {0, 0, 1920, 960}, {1590, 960, 1920, 1040}, 0, false},
        {"the farthest free corner", {one}, {at96}, {330, 70, 1920, 1040}, {0, 0, 330, 80}, 0, false},
        {"a strip too low for the full size: compact in the farthest corner", {one}, {at96}, {0, 0, 1900, 1000},
         {1698, 1000, 1920, 1040}, 0, false, true},
        {"compact at 144 DPI", {one}, {at144}, {40, 0, 1920, 980}, {0, 980, 333, 1040}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StatusSize> compact;
        for (const StatusSize& size : c.sizes) {
            // Compact sizes must keep the order of the monitors; width 330 marks the 96 DPI entry.
            compact.push_back(size.width == 330 ? StatusSize{222, 40} : StatusSize{333, 60});
        }
        const fw::StatusPlacement placed = fw::PlaceScrollStatus(c.area, c.monitors, c.sizes, compact);
        EXPECT_EQ(Text(placed.rect), Text(c.expected));
        EXPECT_EQ(placed.monitor, c.monitor);
        EXPECT_EQ(placed.overArea, c.overArea);
        EXPECT_EQ(placed.compact, c.compact);
    }
}

TEST(ScrollStatusPlacement, LayoutScalesWithTheDpi) {
    const fw::ScrollStatusLayout at96 = fw::ScrollStatusLayoutFor(96);
    EXPECT_EQ(at96.size.width, 330);
    EXPECT_EQ(at96.size.height, 80);
    EXPECT_EQ(Text(at96.buttons[0]), "12,40,108,70");
    EXPECT_EQ(Text(at96.buttons[2]), "222,40,318,70");
    const fw::ScrollStatusLayout at144 = fw::ScrollStatusLayoutFor(144);
    EXPECT_EQ(at144.size.width, 495);
    EXPECT_EQ(at144.size.height, 120);
    EXPECT_EQ(Text(at144.text), "18,12,477,48");
    EXPECT_EQ(Text(at144.buttons[2]), "333,60,477,105");
    const fw::ScrollStatusLayout at192 = fw::ScrollStatusLayoutFor(192);
    // At 96 DPI this is 117,40,213,70, which leaves 9 pixels to the button on either side.
    EXPECT_EQ(Text(at192.buttons[1]), "234,80,426,140");
    const fw::ScrollStatusLayout compact = fw::ScrollStatusLayoutFor(144, true);
    EXPECT_EQ(compact.size.width, 333);
    EXPECT_EQ(compact.size.height, 60);
    // The compact form has no text, so its buttons fill the height from 9 to 51 of 60.
    EXPECT_TRUE(compact.text.Empty());
    EXPECT_EQ(Text(compact.buttons[2]), "225,9,324,51");
}

}  // namespace
