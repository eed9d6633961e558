// Where the editor shows its picture and how pointer positions map to the
// picture's pixels.
#include <gtest/gtest.h>

#include "editor/editor_geometry.h"

namespace {

// RECT has no comparison operator, so the four edges are compared one by one.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct RectCase {
    const char* name;
    RECT client;
    int32_t width, height;
    RECT expected;
};

TEST(EditorImageRect, CentresThePictureInTheAreaAtMost100PercentKeepingItsAspect) {
    // The 4K picture is limited by the width: 888 * 2160 / 3840 is 499.5, cut to 499, and half of
    // the 46 rows left over puts the top at 112 + 23 = 135. The small one is not enlarged, only
    // centred: 12 + (888 - 400) / 2 = 256. An area that would be empty or negative is held at one
    // pixel each way.
    const RectCase cases[] = {
        // Area (12, 112)-(900, 657): 888 × 545 for the picture.
        {"small capture at 100 %, centred", {0, 0, 912, 669}, 400, 250, {256, 259, 656, 509}},
        {"4K capture reduced", {0, 0, 912, 669}, 3840, 2160, {12, 135, 900, 634}},
        {"tall capture", {0, 0, 912, 669}, 100, 1000, {429, 112, 483, 657}},
        {"no picture: the area", {0, 0, 912, 669}, 0, 0, {12, 112, 900, 657}},
        {"client too small: one pixel at least", {0, 0, 10, 10}, 100, 100, {12, 112, 13, 113}},
        {"area floor only", {0, 0, 10, 50}, 0, 0, {12, 112, 13, 113}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT got = fw::EditorImageRect(c.client, c.width, c.height);
        EXPECT_TRUE(Same(got, c.expected)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

struct DpiRectCase {
    const char* name;
    int dpi;
    RECT client;
    int32_t width, height;
    RECT expected;
};

// Margins and the strip above the picture grow with the DPI, so that the
// picture never lies under the (scaled) controls and hint.
TEST(EditorImageRect, MarginsAndTheStripFollowTheDpi) {
    // Only the margins scale, not the picture: 400 x 250 stays that size at every DPI. At 144 the
    // area runs from (18, 168) to (1346, 985). At 192 the 4K picture is limited by the height, 755
    // rows, which gives a width of 1342.
    const DpiRectCase cases[] = {
        {"96: unchanged", 96, {0, 0, 912, 669}, 400, 250, {256, 259, 656, 509}},
        {"144: small capture", 144, {0, 0, 1364, 1003}, 400, 250, {482, 451, 882, 701}},
        {"144: 4K capture", 144, {0, 0, 1364, 1003}, 3840, 2160, {18, 203, 1346, 950}},
        {"192: small capture", 192, {0, 0, 1824, 1003}, 400, 250, {712, 476, 1112, 726}},
        {"192: 4K capture", 192, {0, 0, 1824, 1003}, 3840, 2160, {241, 224, 1583, 979}},
        {"192: no picture", 192, {0, 0, 1824, 1003}, 0, 0, {24, 224, 1800, 979}},
        {"192: client too small", 192, {0, 0, 10, 10}, 100, 100, {24, 224, 25, 225}},
    };
    for (const DpiRectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT got = fw::EditorImageRect(c.client, c.width, c.height, c.dpi);
        EXPECT_TRUE(Same(got, c.expected)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
        // The hint ends at design y 102: the picture starts below it.
        EXPECT_GT(got.top, MulDiv(102, c.dpi, 96));
        // The area is what a picture of no size gets, so both functions must agree at each DPI,
        // even when the client is too small.
        EXPECT_TRUE(Same(fw::EditorImageArea(c.client, c.dpi),
                         fw::EditorImageRect(c.client, 0, 0, c.dpi)));
    }
}

struct WindowRectCase {
    const char* name;
    RECT work;
    int dpi;
    RECT expected;
};

TEST(EditorWindowRect, DesignSizeScaledCentredAndKeptInsideTheWorkArea) {
    // The design size is 920 x 700 at 96 DPI, and 10 pixels stay free at each edge of the work
    // area whatever the DPI. At 144 the window would be 1380 x 1050; the height is cut to 1040 -
    // 20 = 1020 while the width is kept, so the proportions may change.
    const WindowRectCase cases[] = {
        {"96 on 1080p", {0, 0, 1920, 1040}, 96, {500, 170, 1420, 870}},
        {"144 on 1080p: height cut", {0, 0, 1920, 1040}, 144, {270, 10, 1650, 1030}},
        {"192 on 1080p: height cut", {0, 0, 1920, 1040}, 192, {40, 10, 1880, 1030}},
        {"192 on 4K: whole design size", {0, 0, 3840, 2080}, 192, {1000, 340, 2840, 1740}},
        {"144 on a small monitor right of the primary", {1920, 0, 3200, 984}, 144, {1930, 10, 3190, 974}},
        {"96 on a tiny work area", {0, 40, 800, 600}, 96, {10, 50, 790, 590}},
    };
    for (const WindowRectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT got = fw::EditorWindowRect(c.work, c.dpi);
        EXPECT_TRUE(Same(got, c.expected)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

struct MapCase {
    POINT client;
    POINT image;
};

TEST(EditorPointMapping, MapsToThePixelUnderThePointBothEndsAndClampsOutsidePoints) {
    const RECT rect = {20, 112, 892, 657};  // 400 × 250 shown at 872 × 545
    // Point (456, 384) is 436 right and 272 down: 436 * 400 / 872 is 200 and 272 * 250 / 545 is
    // 124.8, cut to 124. The far edge gives 400 and 250, one past the last pixel, so that a drag
    // to it can take in the whole picture.
    const MapCase cases[] = {
        // The pixel under the point: rounded down.
        {{20, 112}, {0, 0}},       {{892, 657}, {400, 250}}, {{891, 656}, {399, 249}},
        {{456, 384}, {200, 124}},  {{0, 0}, {0, 0}},         {{-300, 900}, {0, 250}},
        {{5000, 113}, {400, 0}},   {{22, 115}, {0, 1}},
    };
    for (const MapCase& c : cases) {
        const POINT got = fw::ClientToImage(rect, 400, 250, c.client);
        EXPECT_EQ(got.x, c.image.x) << c.client.x << "," << c.client.y;
        EXPECT_EQ(got.y, c.image.y) << c.client.x << "," << c.client.y;
    }
    // Back to the client for the drag outline: the corners land on the rectangle's.
    const POINT corner = fw::ImageToClient(rect, 400, 250, {400, 250});
    EXPECT_EQ(corner.x, 892);
    EXPECT_EQ(corner.y, 657);
    // This direction rounds to nearest: 125 * 545 / 250 is 272.5, so y is 112 + 273 = 385. Rounded
    // down to 384, the point would map back to row 124.
    const POINT middle = fw::ImageToClient(rect, 400, 250, {200, 125});
    EXPECT_EQ(middle.x, 456);
    EXPECT_EQ(middle.y, 385);
}

TEST(EditorPointMapping, PressesCountOnlyInsideThePicture) {
    // Left and top belong to the picture, right and bottom do not. A press at x = 892 is refused
    // although ClientToImage still maps that edge.
    const RECT rect = {20, 112, 892, 657};
    EXPECT_TRUE(fw::InsideImageRect(rect, {20, 112}));
    EXPECT_TRUE(fw::InsideImageRect(rect, {891, 656}));
    EXPECT_FALSE(fw::InsideImageRect(rect, {892, 300}));
    EXPECT_FALSE(fw::InsideImageRect(rect, {300, 657}));
    EXPECT_FALSE(fw::InsideImageRect(rect, {19, 300}));
    EXPECT_FALSE(fw::InsideImageRect(rect, {300, 60}));  // the controls' strip
}

TEST(EditorPointMapping, MessagePositionsAreSigned) {
    // The position is packed as two 16-bit halves, x in the low one. Read as unsigned, -5 would
    // come out as 65531; negative values occur when the pointer is left of or above the client
    // area.
    const POINT p = fw::MessagePoint(MAKELPARAM(static_cast<WORD>(-5), static_cast<WORD>(-7)));
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, -7);
    // 32767 is the largest value a signed half can hold, so it must not turn negative.
    const POINT q = fw::MessagePoint(MAKELPARAM(1000, 32767));
    EXPECT_EQ(q.x, 1000);
    EXPECT_EQ(q.y, 32767);
}

}  // namespace
