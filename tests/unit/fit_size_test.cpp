#include <gtest/gtest.h>

#include "ui/fit_size.h"

namespace {

TEST(FitPictureSize, LargestScaleThatFitsRoundedDown) {
    struct Case {
        int64_t width, height, areaWidth, areaHeight;
        bool mayEnlarge;
        LONG expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {1000, 3000, 550, 230, true, 76, 230},     // height-limited; 76.67 down
        {2200, 460, 550, 230, true, 550, 115},     // width-limited
        {110, 20, 550, 230, true, 550, 100},       // enlarged five times
        {110, 20, 550, 230, false, 110, 20},       // kept at its size
        {600, 20, 550, 230, false, 550, 18},       // too wide: reduced all the same
        {3, 3, 550, 230, true, 230, 230},
        {49, 1000, -10, 900, false, -10, -205},      // an area below the margins: negative, bounded by the caller
        {2147483647, 1, 1920, 1080, true, 1920, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " + std::to_string(c.areaWidth) +
                     "x" + std::to_string(c.areaHeight));
        const SIZE s = fw::FitPictureSize(c.width, c.height, c.areaWidth, c.areaHeight, c.mayEnlarge);
        EXPECT_EQ(s.cx, c.expectedWidth);
        EXPECT_EQ(s.cy, c.expectedHeight);
    }
}

// The limiting side always comes out as the area's own size; a scale held in
// a double loses it for some lengths (3000 × (230 / 3000) = 229.99…) on one
// width of the program and not on the other.
TEST(FitPictureSize, TheLimitingSideIsExactlyTheAreaForEveryLength) {
    for (int64_t length = 1; length <= 5000; ++length) {
        const SIZE tall = fw::FitPictureSize(1, length, 1000, 230, true);
        ASSERT_EQ(tall.cy, 230) << length;
        ASSERT_EQ(tall.cx, 230 / length) << length;
    }
    for (int64_t length = 2; length <= 5000; ++length) {
        const SIZE wide = fw::FitPictureSize(length, 2, 550, 1000, true);
        ASSERT_EQ(wide.cx, 550) << length;
        ASSERT_EQ(wide.cy, 1100 / length) << length;
    }
}

}  // namespace
