// Where the editor shows its picture and how pointer positions map to the
// picture's pixels.
#include <gtest/gtest.h>

#include "editor/editor_geometry.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct RectCase {
    const char* name;
    RECT client;
    int32_t width, height;
    RECT expected;
};

TEST(EditorImageRect, CentresThePictureInTheAreaKeepingItsAspect) {
    const RectCase cases[] = {
        // Area (12, 112)-(900, 657): 888 × 545 for the picture.
        {"small capture enlarged", {0, 0, 912, 669}, 400, 250, {20, 112, 892, 657}},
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

struct MapCase {
    POINT client;
    POINT image;
};

TEST(EditorPointMapping, MapsBothEndsAndClampsOutsidePoints) {
    const RECT rect = {20, 112, 892, 657};  // 400 × 250 shown at 872 × 545
    const MapCase cases[] = {
        {{20, 112}, {0, 0}},       {{892, 657}, {400, 250}}, {{891, 656}, {400, 250}},
        {{456, 384}, {200, 125}},  {{0, 0}, {0, 0}},         {{-300, 900}, {0, 250}},
        {{5000, 113}, {400, 0}},   {{22, 115}, {1, 1}},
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
    const POINT middle = fw::ImageToClient(rect, 400, 250, {200, 125});
    EXPECT_EQ(middle.x, 456);
    EXPECT_EQ(middle.y, 385);
}

TEST(EditorPointMapping, PressesCountOnlyInsideThePicture) {
    const RECT rect = {20, 112, 892, 657};
    EXPECT_TRUE(fw::InsideImageRect(rect, {20, 112}));
    EXPECT_TRUE(fw::InsideImageRect(rect, {891, 656}));
    EXPECT_FALSE(fw::InsideImageRect(rect, {892, 300}));
    EXPECT_FALSE(fw::InsideImageRect(rect, {300, 657}));
    EXPECT_FALSE(fw::InsideImageRect(rect, {19, 300}));
    EXPECT_FALSE(fw::InsideImageRect(rect, {300, 60}));  // the controls' strip
}

TEST(EditorPointMapping, MessagePositionsAreSigned) {
    const POINT p = fw::MessagePoint(MAKELPARAM(static_cast<WORD>(-5), static_cast<WORD>(-7)));
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, -7);
    const POINT q = fw::MessagePoint(MAKELPARAM(1000, 32767));
    EXPECT_EQ(q.x, 1000);
    EXPECT_EQ(q.y, 32767);
}

}  // namespace
