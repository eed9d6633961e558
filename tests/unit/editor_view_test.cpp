// The editor's view in numbers: the shown rectangle at every zoom level
// with and without scrolling, the window point ↔ picture pixel mapping at
// each level, and zoom steps that keep the pixel under the pointer (or the
// area's centre) in place.
#include <gtest/gtest.h>

#include "editor/editor_view.h"

namespace {

using fw::EditorView;

constexpr RECT kArea = {12, 112, 900, 657};  // 888 × 545

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(EditorView, ShownRectangleAtEachLevelCentredWhenSmallerAndScrolledWhenLarger) {
    const struct {
        const char* name;
        int32_t width, height;
        EditorView view;
        RECT expected;
    } cases[] = {
        {"opening: a small picture at 100 %", 400, 250, {}, {256, 259, 656, 509}},
        {"opening: 4K fitted", 3840, 2160, {}, {12, 135, 900, 634}},
        {"fit enlarges a small picture", 400, 250, {fw::kZoomFit}, {20, 112, 892, 657}},
        {"12.5 %", 3840, 2160, {0}, {216, 249, 696, 519}},
        {"2/3 of 400 × 250", 400, 250, {5}, {323, 301, 589, 467}},
        {"800 % scrolled to the top left", 400, 250, {12}, {12, 112, 3212, 2112}},
        {"800 % scrolled 100, 50", 400, 250, {12, {100, 50}}, {-88, 62, 3112, 2062}},
        {"800 % scrolled past the end is held at it", 400, 250, {12, {99999, 99999}},
         {12 - (3200 - 888), 112 - (2000 - 545), 900, 657}},
        {"negative scroll is held at the start", 400, 250, {12, {-40, -40}}, {12, 112, 3212, 2112}},
        {"300 %: wider than the area, lower than it", 400, 150, {9, {30, 30}}, {-18, 159, 1182, 609}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT got = fw::ViewImageRect(kArea, c.width, c.height, c.view);
        EXPECT_TRUE(Same(got, c.expected)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

// At every level and scroll, a window point maps to the picture pixel it
// shows: the first shown pixel of picture pixel i maps to i, the one before
// it to i − 1.
TEST(EditorView, PointsMapToThePixelUnderThemAtEveryLevelAndScroll) {
    const int32_t width = 400, height = 250;
    for (int zoom = 0; zoom < int(fw::kZoomLevels.size()); ++zoom) {
        for (const POINT scroll : {POINT{0, 0}, POINT{137, 61}, POINT{5000, 5000}}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " scroll " << scroll.x << "," << scroll.y);
            const RECT rect = fw::ViewImageRect(kArea, width, height, {zoom, scroll});
            const fw::ZoomScale s = fw::kZoomLevels[size_t(zoom)];
            // Below 100 % a window point covers several pixels: the first is meant.
            for (const int32_t i : {0, 1, 7, 133, 249}) {
                // Picture pixel i starts at ceil(i × num / den) shown pixels.
                const LONG start = LONG((int64_t(i) * s.num + s.den - 1) / s.den);
                if (s.num < s.den) continue;
                const POINT at = fw::ViewClientToImage(rect, width, height, {rect.left + start, rect.top + start});
                EXPECT_EQ(at.x, i);
                EXPECT_EQ(at.y, i);
                if (i > 0) {
                    const POINT before =
                        fw::ViewClientToImage(rect, width, height, {rect.left + start - 1, rect.top + start - 1});
                    EXPECT_EQ(before.x, i - 1);
                    EXPECT_EQ(before.y, i - 1);
                }
            }
            // The far edge maps to the size; points beyond are held at it.
            EXPECT_EQ(fw::ViewClientToImage(rect, width, height, {rect.right, rect.bottom}).x, width);
            EXPECT_EQ(fw::ViewClientToImage(rect, width, height, {rect.right + 90, rect.top - 90}).y, 0);
        }
    }
}

// A zoom step keeps the pixel under the anchor under it, at every step up
// and down and wherever the anchor is, unless the picture's edge stops the
// scroll (then the picture fills the area from that edge).
TEST(EditorView, ZoomStepsKeepThePixelUnderTheAnchor) {
    const int32_t width = 400, height = 250;
    for (const POINT anchor : {POINT{456, 384}, POINT{300, 200}, POINT{600, 450}, POINT{257, 260}}) {
        EditorView view;
        for (int step = 0; step < 14; ++step) {
            const int direction = step < 7 ? 1 : -1;
            const RECT before = fw::ViewImageRect(kArea, width, height, view);
            const POINT pixel = fw::ViewClientToImage(before, width, height, anchor);
            const int zoom = fw::SteppedZoom(kArea, width, height, view.zoom, direction);
            const EditorView after = fw::ZoomedAround(kArea, width, height, view, zoom, anchor);
            const RECT shown = fw::ViewImageRect(kArea, width, height, after);
            SCOPED_TRACE(testing::Message() << "anchor " << anchor.x << "," << anchor.y << " zoom " << zoom);
            EXPECT_EQ(after.zoom, zoom);
            const bool heldX = shown.left == kArea.left || shown.right == kArea.right ||
                               shown.right - shown.left <= kArea.right - kArea.left;
            const bool heldY = shown.top == kArea.top || shown.bottom == kArea.bottom ||
                               shown.bottom - shown.top <= kArea.bottom - kArea.top;
            const POINT now = fw::ViewClientToImage(shown, width, height, anchor);
            if (!heldX) {
                EXPECT_EQ(now.x, pixel.x);
            }
            if (!heldY) {
                EXPECT_EQ(now.y, pixel.y);
            }
            view = after;
        }
    }
    // From the opening 100 % the steps go to 150 % and to 2/3, then through the list.
    EXPECT_EQ(fw::SteppedZoom(kArea, width, height, fw::kZoomOpening, 1), fw::kZoom100 + 1);
    EXPECT_EQ(fw::SteppedZoom(kArea, width, height, fw::kZoomOpening, -1), fw::kZoom100 - 1);
    // A fitted 4K picture (23 %) steps to 1/4 and to 1/6.
    EXPECT_EQ(fw::SteppedZoom(kArea, 3840, 2160, fw::kZoomOpening, 1), 2);
    EXPECT_EQ(fw::SteppedZoom(kArea, 3840, 2160, fw::kZoomOpening, -1), 1);
    EXPECT_EQ(fw::SteppedZoom(kArea, width, height, 12, 1), 12);
    EXPECT_EQ(fw::SteppedZoom(kArea, width, height, 0, -1), 0);
    EXPECT_EQ(fw::ViewPercent(kArea, 3840, 2160, fw::kZoomOpening), 23);
    EXPECT_EQ(fw::ViewPercent(kArea, width, height, 12), 800);
}

// Ctrl+= steps around the centre of the area: the pixel there stays.
TEST(EditorView, CentreFixedStep) {
    const POINT centre = {(kArea.left + kArea.right) / 2, (kArea.top + kArea.bottom) / 2};
    const RECT before = fw::ViewImageRect(kArea, 3840, 2160, {});
    const POINT pixel = fw::ViewClientToImage(before, 3840, 2160, centre);
    const fw::EditorView after = fw::ZoomedAround(kArea, 3840, 2160, {}, fw::kZoom100, centre);
    const POINT now = fw::ViewClientToImage(fw::ViewImageRect(kArea, 3840, 2160, after), 3840, 2160, centre);
    EXPECT_EQ(now.x, pixel.x);
    EXPECT_EQ(now.y, pixel.y);
    EXPECT_GT(after.scroll.x, 0);
    EXPECT_GT(after.scroll.y, 0);
}

}  // namespace
