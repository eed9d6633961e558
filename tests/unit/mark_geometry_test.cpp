// The numbers behind the newer marks: Shift's snapped line end, the kept
// stroke points, the highlighter's width, the step mark's circle and number
// colour, and how far a mark may be moved.
#include <gtest/gtest.h>

#include <vector>

#include "annotation_fixtures.h"
#include "editor/annotation.h"
#include "editor/mark_geometry.h"

namespace {

using fw::Annotation;

// Checks the arithmetic behind marks against numbers worked out by hand: snapping a line's end,
// thinning a stroke, deciding whether a gesture leaves a mark, sizes, the number's colour and the
// limits of a move. No document is opened and nothing is painted; each test passes plain values to
// one or two functions and compares what comes back. Most tests are tables whose rows sit just on
// either side of a threshold, so a changed rounding or comparison shows up as one named row.
struct SnapCase {
    const char* name;
    POINT end;
    POINT snapped;  // from the start (100, 100)
};

// The longer of the two distances is kept and the shorter is either dropped or made equal to it.
// For {140, 125} the distances are 40 and 25; 25 / 40 is above 0.414, so both become 40 and the
// end is {140, 140}.
TEST(SnapLineEnd, TurnsToTheNearestMultipleOf45Degrees) {
    const SnapCase cases[] = {
        {"right, slightly down", {150, 110}, {150, 100}},
        {"left, slightly up", {40, 95}, {40, 100}},
        {"down, slightly right", {104, 180}, {100, 180}},
        {"up, slightly left", {97, 20}, {100, 20}},
        {"down-right, longer across", {140, 125}, {140, 140}},
        {"down-right, longer down", {125, 140}, {140, 140}},
        {"up-left", {70, 80}, {70, 70}},
        {"up-right", {120, 70}, {130, 70}},
        {"down-left", {75, 130}, {70, 130}},
        // tan 22.5° = 0.41421: 41 of 100 stays level, 42 of 100 turns diagonal.
        {"just below 22.5 degrees", {200, 141}, {200, 100}},
        {"just above 22.5 degrees", {200, 142}, {200, 200}},
        {"just above 67.5 degrees", {141, 200}, {100, 200}},
        {"no length", {100, 100}, {100, 100}},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is not the origin, so a result that forgot to add it back would fail.
        const POINT snapped = fw::SnapLineEnd({100, 100}, c.end);
        EXPECT_EQ(snapped.x, c.snapped.x);
        EXPECT_EQ(snapped.y, c.snapped.y);
    }
}

// Points are whole pixels, so closer than one pixel means equal. Only the last kept point is
// compared, which lets a stroke cross its own path.
TEST(AppendStrokePoint, DropsOnlyPointsCloserThanOnePixelToTheLastKept) {
    std::vector<POINT> points;
    EXPECT_TRUE(fw::AppendStrokePoint(points, {5, 5}));
    EXPECT_FALSE(fw::AppendStrokePoint(points, {5, 5}));
    EXPECT_TRUE(fw::AppendStrokePoint(points, {6, 5}));  // one pixel away is kept
    EXPECT_TRUE(fw::AppendStrokePoint(points, {5, 5}));  // back again: not the last kept
    EXPECT_FALSE(fw::AppendStrokePoint(points, {5, 5}));
    // Five calls keep 5,5 then 6,5 then 5,5. The ASSERT guards the index below.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, 6);
}

// A finished gesture adds a mark only when the mark would show something
// (an invisible mark would be an undo step with no visible change).
TEST(GestureMakesMark, BoxesNeedAreaLinesLengthAndAPenClickIsADot) {
    Annotation penClick = fwtest::MarkOf(fw::ToolPen, 5, 5, 5, 5);
    penClick.points = {{5, 5}};
    Annotation highlighterClick = fwtest::MarkOf(fw::ToolHighlighter, 5, 5, 5, 5);
    highlighterClick.points = {{5, 5}};
    Annotation highlighterStroke = highlighterClick;
    // Only the points grow; the corners stay at 5, 5. A highlighter is therefore judged by its
    // points, and two of them one pixel apart are enough.
    highlighterStroke.points.push_back({6, 5});
    const struct {
        const char* name;
        Annotation pending;
        bool adds;
    } cases[] = {
        {"rectangle", fwtest::MarkOf(fw::ToolRectangle, 5, 5, 9, 8), true},
        {"rectangle of no height", fwtest::MarkOf(fw::ToolRectangle, 5, 5, 90, 5), false},
        {"ellipse of no width", fwtest::MarkOf(fw::ToolEllipse, 5, 5, 5, 90), false},
        {"mosaic of no width", fwtest::MarkOf(fw::ToolMosaic, 5, 5, 5, 90), false},
        {"solid box of no height", fwtest::MarkOf(fw::ToolSolid, 5, 5, 90, 5), false},
        {"one-pixel solid box", fwtest::MarkOf(fw::ToolSolid, 5, 5, 6, 6), true},
        {"level line", fwtest::MarkOf(fw::ToolLine, 5, 5, 90, 5), true},
        {"line of no length", fwtest::MarkOf(fw::ToolLine, 5, 5, 5, 5), false},
        {"arrow of no length", fwtest::MarkOf(fw::ToolArrow, 5, 5, 5, 5), false},
        {"upright arrow", fwtest::MarkOf(fw::ToolArrow, 5, 5, 5, 9), true},
        {"pen click", penClick, true},
        {"highlighter click", highlighterClick, false},
        {"highlighter stroke", highlighterStroke, true},
        {"step mark", fwtest::MarkOf(fw::ToolStep, 5, 5, 5, 5), true},
    };
    // Flat boxes fail while level lines pass: 5, 5 to 90, 5 has length but no area.
    for (const auto& c : cases) EXPECT_EQ(fw::GestureMakesMark(c.pending), c.adds) << c.name;
}

TEST(MarkSizes, HighlighterWidthAndStepDiameterFollowTheChoices) {
    // The pairs fit four times the chosen width, but never under 12: 1 and 3 both give 12, 6 gives
    // 24.
    const std::pair<int32_t, int32_t> widths[] = {{1, 12}, {3, 12}, {6, 24}, {12, 48}};
    for (const auto& [chosen, width] : widths) EXPECT_EQ(fw::HighlighterWidth(chosen), width) << chosen;
    // The pairs fit 1.6 times the font size with the fraction cut off: 36 gives 57.6 and so 57.
    const std::pair<int32_t, int32_t> diameters[] = {{14, 22}, {22, 35}, {36, 57}, {60, 96}};
    for (const auto& [size, diameter] : diameters) EXPECT_EQ(fw::StepMarkDiameter(size), diameter) << size;

    Annotation step;
    step.tool = fw::ToolStep;
    step.fontSize = 22;  // D 35: D / 2 = 17
    step.x0 = step.x1 = 40;
    step.y0 = step.y1 = 9;
    // Left is 40 - 17 = 23 and right is 23 + 35 = 58. Adding 17 to the centre instead would give
    // 57 and lose a column, as 35 is odd. The top, 9 - 17 = -8, is not cut at the picture's edge.
    const RECT box = fw::StepMarkBox(step);
    EXPECT_EQ(box.left, 23);
    EXPECT_EQ(box.top, -8);
    EXPECT_EQ(box.right, 58);
    EXPECT_EQ(box.bottom, 27);
}

// The weights are 0.299, 0.587 and 0.114 for red, green and blue: pure green gives 149.7 and stays
// white. One more step of red on grey 160 gives 160.299 and must already turn black, so the sum
// may not be rounded down before it is compared.
TEST(StepNumberColor, IsBlackOnlyAboveLuminance160) {
    const std::pair<COLORREF, COLORREF> cases[] = {
        {RGB(235, 45, 45), RGB(255, 255, 255)},   {RGB(30, 100, 240), RGB(255, 255, 255)},
        {RGB(20, 160, 65), RGB(255, 255, 255)},   {RGB(0, 0, 0), RGB(255, 255, 255)},
        {RGB(255, 255, 255), RGB(0, 0, 0)},       {RGB(160, 160, 160), RGB(255, 255, 255)},  // exactly 160
        {RGB(161, 160, 160), RGB(0, 0, 0)},       {RGB(255, 255, 0), RGB(0, 0, 0)},
        {RGB(0, 255, 0), RGB(255, 255, 255)},  // 149.7
    };
    // A COLORREF keeps red in its lowest byte, so the hex in a failure message reads blue, green,
    // red.
    for (const auto& [circle, number] : cases) EXPECT_EQ(fw::StepNumberColor(circle), number) << std::hex << circle;
}

using fwtest::MarkOf;

// Both wanted and allowed are distances from where the mark lies, not places to move it to.
struct MoveCase {
    const char* name;
    Annotation mark;
    POINT wanted;
    POINT allowed;
};

// The picture is 200 by 100. A box from 10 to 30 has its last column at 29, so -29 puts that
// column at 0; its first row at 10 can go down 89, to row 99. Ends of lines and stroke points are
// pixels themselves, so an end at 60 allows the full -60.
TEST(ClampMarkMove, KeepsAtLeastOneDrawnPixelOnThePicture) {
    Annotation stroke = MarkOf(fw::ToolPen, 10, 10, 90, 50);
    stroke.points = {{10, 10}, {50, 30}, {90, 50}};
    Annotation step = MarkOf(fw::ToolStep, 50, 50, 50, 50);
    step.fontSize = 22;  // circle 35 wide: a square of 35 − 2 × 5 inside counts
    // The enclosing rectangle would have its right edge 50 columns outside and its bottom 80 rows
    // outside; the nearer one is pulled in, so x goes to -200 and column 399 lands on 199. The
    // step's circle starts at 33, its inner square covers 38 to 62, hence -62.
    const MoveCase cases[] = {
        {"free inside", MarkOf(fw::ToolRectangle, 10, 10, 30, 30), {20, -5}, {20, -5}},
        {"box held by its last column on the left", MarkOf(fw::ToolSolid, 10, 10, 30, 30), {-100, 0}, {-29, 0}},
        {"box held by its first row at the bottom", MarkOf(fw::ToolRectangle, 10, 10, 30, 30), {0, 200}, {0, 89}},
        // By the middle of its top, where the ellipse touches its box.
        {"ellipse held in the corner", MarkOf(fw::ToolEllipse, 10, 10, 30, 30), {500, 500}, {179, 89}},
        // An outline around the whole picture would show nothing: its nearest line stays on.
        {"rectangle held by its right edge", MarkOf(fw::ToolRectangle, 10, 10, 30, 30), {-100, 0}, {-29, 0}},
        {"rectangle kept from enclosing the picture", MarkOf(fw::ToolRectangle, 0, 0, 400, 300), {-150, -120},
         {-200, -120}},
        {"backwards box", MarkOf(fw::ToolMosaic, 30, 30, 10, 10), {-100, -100}, {-29, -29}},
        {"line held by its nearer end", MarkOf(fw::ToolLine, 10, 10, 60, 10), {-100, 0}, {-60, 0}},
        {"line's other end", MarkOf(fw::ToolArrow, 10, 10, 60, 10), {200, 0}, {189, 0}},
        {"stroke by its nearest point", stroke, {170, 90}, {170, 89}},
        {"stroke's last point off the left", stroke, {-95, 0}, {-90, 0}},
        {"step mark by its inner square", step, {-100, 0}, {-62, 0}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty rectangle, so the limits of these marks can only come from their own geometry.
        const RECT unused = {0, 0, 0, 0};
        const POINT allowed = fw::ClampMarkMove(c.mark, unused, c.wanted.x, c.wanted.y, 200, 100);
        EXPECT_EQ(allowed.x, c.allowed.x);
        EXPECT_EQ(allowed.y, c.allowed.y);
    }
    // Text keeps part of its measured box.
    const Annotation text = MarkOf(fw::ToolText, 10, 10, 10, 10);
    // A text mark stores just its anchor, so its measured box must be passed in. The last column,
    // 69, stops at 0 and the first row, 10, at 99.
    const POINT allowed = fw::ClampMarkMove(text, RECT{10, 10, 70, 40}, -300, 300, 200, 100);
    EXPECT_EQ(allowed.x, -69);
    EXPECT_EQ(allowed.y, 89);
}

}  // namespace
