/*
 * Checks that the sizes, button positions and frame thickness of the recording controls scale with
 * the DPI, and that the frame surrounds the recorded area without covering it.
 */
#include <gtest/gtest.h>

#include "record/record_layout.h"

namespace {

TEST(RecordLayout, ControlWindowAndFrameScaleWithTheDpi) {
    struct Case {
        int dpi;
        fw::StatusSize size;
        fw::PixelRect stop;  // the middle button
        int thickness;
    };
    // The 96 dpi row is the base and halves round up: at 144 dpi the left edge 117 becomes 175.5
    // and then 176, and the right edge 213 becomes 320.
    const Case cases[] = {
        {96, {330, 80}, {117, 40, 213, 70}, 2},
        {144, {495, 120}, {176, 60, 320, 105}, 3},
        {192, {660, 160}, {234, 80, 426, 140}, 4},
    };
    const fw::PixelRect area{100, 50, 900, 650};
    for (const Case& c : cases) {
        const fw::RecordControlLayout layout = fw::RecordControlLayoutFor(c.dpi);
        EXPECT_EQ(layout.size.width, c.size.width) << c.dpi;
        EXPECT_EQ(layout.size.height, c.size.height) << c.dpi;
        EXPECT_EQ(layout.buttons[fw::RecordButtonStop], c.stop) << c.dpi;
        EXPECT_LE(layout.buttons[fw::RecordButtonCancel].right, layout.size.width) << c.dpi;
        EXPECT_EQ(fw::RecordFrameThickness(c.dpi), c.thickness);
        // The frame lies wholly outside the area, touching it.
        const int t = c.thickness;
        EXPECT_EQ(fw::RecordFrameOuter(area, c.dpi), fw::PixelRect({100 - t, 50 - t, 900 + t, 650 + t}));
    }
}

}  // namespace
