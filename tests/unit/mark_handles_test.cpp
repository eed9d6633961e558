// The handles a selected mark and the crop box are resized by: where they
// lie, which one a press picks at different zooms (the tolerance is four
// screen pixels, so its size in picture pixels follows the zoom), and what
// dragging one makes of a box, a box mark or a line.
#include <gtest/gtest.h>

#include <vector>

#include "annotation_fixtures.h"
#include "editor/annotation.h"
#include "editor/annotation_rendering.h"
#include "editor/crop_tool.h"
#include "editor/mark_handles.h"
#include "editor/mark_hit_test.h"

namespace {

using fw::Annotation;
using fw::MarkHandle;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(MarkHandles, BoxMarksHaveEightLinesTwoAndTheRestNone) {
    const struct {
        int32_t tool;
        size_t count;
    } cases[] = {
        {fw::ToolRectangle, 8}, {fw::ToolEllipse, 8},     {fw::ToolMosaic, 8}, {fw::ToolSolid, 8},
        {fw::ToolBlur, 8},      {fw::ToolLine, 2},        {fw::ToolArrow, 2},  {fw::ToolText, 0},
        {fw::ToolStep, 0},      {fw::ToolPen, 0},         {fw::ToolHighlighter, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        EXPECT_EQ(fw::MarkHandles(fwtest::MarkOf(c.tool, 10, 20, 50, 40)).size(), c.count);
    }
}

TEST(MarkHandles, LieOnTheBoxEdgesWhicheverWayItWasDrawnAndOnTheLineEnds) {
    // Drawn from the bottom right to the top left: the handles are the box's.
    const std::vector<fw::HandlePoint> box = fw::MarkHandles(fwtest::MarkOf(fw::ToolRectangle, 50, 41, 10, 20));
    const POINT expected[] = {{10, 20}, {30, 20}, {50, 20}, {50, 30}, {50, 41}, {30, 41}, {10, 41}, {10, 30}};
    ASSERT_EQ(box.size(), 8u);
    for (size_t i = 0; i < box.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box[i].handle, static_cast<MarkHandle>(i));
        EXPECT_EQ(box[i].at.x, expected[i].x);
        EXPECT_EQ(box[i].at.y, expected[i].y);
    }
    const std::vector<fw::HandlePoint> arrow = fw::MarkHandles(fwtest::MarkOf(fw::ToolArrow, 70, 5, 12, 60));
    ASSERT_EQ(arrow.size(), 2u);
    EXPECT_EQ(arrow[0].handle, fw::HandleStart);
    EXPECT_EQ(arrow[0].at.x, 70);
    EXPECT_EQ(arrow[1].handle, fw::HandleEnd);
    EXPECT_EQ(arrow[1].at.y, 60);
}

struct PickCase {
    const char* name;
    int32_t pictureWidth;
    int32_t shownWidth;  // the zoom: the picture's width on the screen
    POINT press;
    MarkHandle picked;
};

TEST(HandleAt, PicksWithinFourScreenPixelsAtEveryZoom) {
    // The box 100, 100 – 140, 130: its top-left handle lies on the edge
    // between pixels 99 and 100.
    const std::vector<fw::HandlePoint> handles = fw::BoxHandles({100, 100, 140, 130});
    const PickCase cases[] = {
        // 100 %: four pixels either side of the edge, 96 ... 103.
        {"100 %, on the corner pixel", 800, 800, {100, 100}, fw::HandleTopLeft},
        {"100 %, four pixels out", 800, 800, {96, 96}, fw::HandleTopLeft},
        {"100 %, five pixels out", 800, 800, {95, 100}, fw::HandleNone},
        {"100 %, four pixels in", 800, 800, {103, 103}, fw::HandleTopLeft},
        {"100 %, five pixels in", 800, 800, {104, 100}, fw::HandleNone},
        {"100 %, the middle of the top", 800, 800, {120, 98}, fw::HandleTop},
        {"100 %, the middle of the right", 800, 800, {142, 115}, fw::HandleRight},
        {"100 %, the bottom right corner", 800, 800, {139, 129}, fw::HandleBottomRight},
        {"100 %, inside, away from handles", 800, 800, {110, 115}, fw::HandleNone},
        // 800 %: four screen pixels are half a picture pixel; the pixels on
        // both sides of the edge count, the next ones do not.
        {"800 %, pixel before the edge", 100, 800, {99, 99}, fw::HandleTopLeft},
        {"800 %, pixel after the edge", 100, 800, {100, 100}, fw::HandleTopLeft},
        {"800 %, two pixels in", 100, 800, {101, 100}, fw::HandleNone},
        {"800 %, two pixels out", 100, 800, {98, 100}, fw::HandleNone},
        // 12.5 %: four screen pixels are 32 picture pixels; the nearest handle wins.
        {"12.5 %, thirty pixels out", 4000, 500, {70, 100}, fw::HandleTopLeft},
        {"12.5 %, nearer the top's middle", 4000, 500, {116, 90}, fw::HandleTop},
        {"12.5 %, nearer the corner", 4000, 500, {108, 90}, fw::HandleTopLeft},
        {"12.5 %, beyond reach", 4000, 500, {60, 100}, fw::HandleNone},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t tolerance = fw::PictureTolerance(4, c.pictureWidth, c.shownWidth);
        EXPECT_EQ(fw::HandleAt(handles, c.press, tolerance), c.picked);
    }
}

TEST(HandleAt, ALineEndPicksItsOwnEndAndNoHandlesPickNothing) {
    const std::vector<fw::HandlePoint> line = fw::MarkHandles(fwtest::MarkOf(fw::ToolLine, 10, 10, 14, 10));
    EXPECT_EQ(fw::HandleAt(line, {9, 10}, 4), fw::HandleStart);
    EXPECT_EQ(fw::HandleAt(line, {14, 10}, 4), fw::HandleEnd);
    EXPECT_EQ(fw::HandleAt(line, {12, 10}, 4), fw::HandleEnd);  // nearer the end's edge
    EXPECT_EQ(fw::HandleAt(fw::MarkHandles(fwtest::MarkOf(fw::ToolText, 10, 10, 10, 10)), {10, 10}, 4),
              fw::HandleNone);
}

struct ResizeCase {
    const char* name;
    MarkHandle handle;
    POINT to;
    RECT resized;
};

TEST(ResizedBox, TheOppositeEdgesStayAndDraggingPastThemFlips) {
    const RECT box = {100, 100, 140, 130};
    const ResizeCase cases[] = {
        {"top left inwards", fw::HandleTopLeft, {110, 105}, {110, 105, 140, 130}},
        {"top left outwards", fw::HandleTopLeft, {80, 90}, {80, 90, 140, 130}},
        {"top only moves the top", fw::HandleTop, {500, 90}, {100, 90, 140, 130}},
        {"right only moves the right", fw::HandleRight, {150, 0}, {100, 100, 150, 130}},
        {"bottom left", fw::HandleBottomLeft, {90, 150}, {90, 100, 140, 150}},
        {"bottom right past the top left flips both", fw::HandleBottomRight, {60, 70}, {60, 70, 100, 100}},
        {"left past the right flips", fw::HandleLeft, {170, 115}, {140, 100, 170, 130}},
        {"top past the bottom flips", fw::HandleTop, {120, 160}, {100, 130, 140, 160}},
        {"left dropped on the right keeps a pixel", fw::HandleLeft, {140, 115}, {139, 100, 140, 130}},
        {"bottom dropped on the top keeps a pixel", fw::HandleBottom, {120, 100}, {100, 100, 140, 101}},
        {"no handle changes nothing", fw::HandleNone, {0, 0}, {100, 100, 140, 130}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = fw::ResizedBox(box, c.handle, c.to);
        EXPECT_TRUE(SameRect(r, c.resized)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(ResizedMark, BoxMarksResizeAsTheirBoxAndKeepTheirPointsOrderUntilTheyFlip) {
    // Drawn from the bottom right: x0, y0 is the box's bottom right corner.
    const Annotation drawnBackwards = fwtest::MarkOf(fw::ToolSolid, 140, 130, 100, 100);
    Annotation a = fw::ResizedMark(drawnBackwards, fw::HandleTopLeft, {90, 95});
    EXPECT_EQ(a.x0, 140);
    EXPECT_EQ(a.y0, 130);
    EXPECT_EQ(a.x1, 90);
    EXPECT_EQ(a.y1, 95);
    // The same handle back where it was: the mark is the same again.
    a = fw::ResizedMark(drawnBackwards, fw::HandleTopLeft, {100, 100});
    EXPECT_EQ(a.x1, 100);
    EXPECT_EQ(a.y1, 100);
    // Past the opposite corner: the box flips over it.
    a = fw::ResizedMark(drawnBackwards, fw::HandleTopLeft, {170, 150});
    EXPECT_TRUE(SameRect(fw::AnnotationBox(a), {140, 130, 170, 150}));
    // Every box kind resizes the same, with its style untouched.
    for (const int32_t tool : {fw::ToolRectangle, fw::ToolEllipse, fw::ToolMosaic, fw::ToolBlur}) {
        SCOPED_TRACE(tool);
        Annotation mark = fwtest::MarkOf(tool, 10, 10, 50, 40);
        mark.width = 6;
        mark.color = RGB(1, 2, 3);
        const Annotation resized = fw::ResizedMark(mark, fw::HandleRight, {5, 25});  // past the left edge
        EXPECT_TRUE(SameRect(fw::AnnotationBox(resized), {5, 10, 10, 40}));
        EXPECT_EQ(resized.width, 6);
        EXPECT_EQ(resized.color, RGB(1, 2, 3));
    }
}

TEST(ResizedMark, LineEndsMoveAloneAndMarksWithoutHandlesStay) {
    for (const int32_t tool : {fw::ToolLine, fw::ToolArrow}) {
        SCOPED_TRACE(tool);
        const Annotation line = fwtest::MarkOf(tool, 10, 20, 60, 70);
        Annotation a = fw::ResizedMark(line, fw::HandleStart, {5, 90});
        EXPECT_EQ(a.x0, 5);
        EXPECT_EQ(a.y0, 90);
        EXPECT_EQ(a.x1, 60);
        EXPECT_EQ(a.y1, 70);
        a = fw::ResizedMark(line, fw::HandleEnd, {0, 0});
        EXPECT_EQ(a.x0, 10);
        EXPECT_EQ(a.y0, 20);
        EXPECT_EQ(a.x1, 0);
        EXPECT_EQ(a.y1, 0);
        // A box handle means nothing to a line.
        a = fw::ResizedMark(line, fw::HandleTopLeft, {0, 0});
        EXPECT_EQ(a.x0, 10);
        EXPECT_EQ(a.x1, 60);
    }
    for (const int32_t tool : {fw::ToolText, fw::ToolStep, fw::ToolPen, fw::ToolHighlighter}) {
        SCOPED_TRACE(tool);
        const Annotation mark = fwtest::MarkOf(tool, 10, 20, 60, 70);
        const Annotation a = fw::ResizedMark(mark, fw::HandleBottomRight, {100, 100});
        EXPECT_EQ(a.x1, 60);
        EXPECT_EQ(a.y1, 70);
    }
}

TEST(CropBox, ADragSpansItsBoxAndAMovedBoxStaysOnThePicture) {
    EXPECT_TRUE(SameRect(fw::CropDragBox({40, 30}, {240, 150}), {40, 30, 240, 150}));
    EXPECT_TRUE(SameRect(fw::CropDragBox({240, 150}, {40, 30}), {40, 30, 240, 150}));
    const RECT box = {40, 30, 240, 150};  // on a 400 × 250 picture
    const struct {
        const char* name;
        int32_t dx, dy;
        RECT moved;
    } cases[] = {
        {"inside", 10, -5, {50, 25, 250, 145}},
        {"past the right and bottom", 500, 500, {200, 130, 400, 250}},
        {"past the left and top", -100, -100, {0, 0, 200, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRect(fw::MovedCropBox(box, c.dx, c.dy, 400, 250), c.moved));
    }
}

}  // namespace
