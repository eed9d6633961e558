// Which mark a press of the select tool picks: near the drawn pixels of
// outlines and strokes, anywhere inside the filled kinds, the topmost first.
#include <gtest/gtest.h>

#include <vector>

#include "annotation_fixtures.h"
#include "editor/annotation.h"
#include "editor/mark_hit_test.h"

namespace {

using fw::Annotation;

// The default width of 1 keeps the drawn line as thin as it gets, so in most cases the press
// tolerance alone decides between hit and miss.
Annotation Mark(int32_t tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width = 1) {
    Annotation a = fwtest::MarkOf(tool, x0, y0, x1, y1);
    a.width = width;
    return a;
}

// Needs at least one point, since the first and the last are read for the mark's two ends. The
// list is moved into the mark only after those reads.
Annotation Stroke(int32_t tool, std::vector<POINT> points, int32_t width) {
    Annotation a = Mark(tool, points.front().x, points.front().y, points.back().x, points.back().y, width);
    a.points = std::move(points);
    return a;
}

struct HitCase {
    const char* name;
    Annotation mark;
    POINT press;
    bool hit;
};

TEST(HitTestMark, PicksNearDrawnPixelsOrInsideFilledKinds) {
    // Right and bottom are exclusive: the box ends at 50, 40, so the far corner pixel pressed
    // below is 49, 39.
    const Annotation rectangle = Mark(fw::ToolRectangle, 10, 10, 50, 40, 3);
    const Annotation ellipse = Mark(fw::ToolEllipse, 10, 10, 51, 41);
    const Annotation line = Mark(fw::ToolLine, 10, 70, 90, 70);
    const Annotation arrow = Mark(fw::ToolArrow, 10, 10, 80, 10, 3);
    // Half the width of 6 plus the tolerance of 4 reaches 7 pixels from the path: the press at 47,
    // 30 lies exactly 7 beside the second segment.
    const Annotation pen = Stroke(fw::ToolPen, {{10, 10}, {40, 10}, {40, 50}}, 6);
    // Half of the 12 is 6, plus the tolerance of 4 makes 10: row 40 still hits the stroke on row
    // 30, row 41 does not.
    const Annotation highlighter = Stroke(fw::ToolHighlighter, {{10, 30}, {90, 30}}, 3);  // 12 wide
    // Both ends are the same point, so the area a press can hit has to come from the string and
    // the font size.
    Annotation text = Mark(fw::ToolText, 20, 20, 20, 20);
    text.text = L"文字内容";
    text.fontSize = 22;
    Annotation step = Mark(fw::ToolStep, 50, 40, 50, 40);
    // The radius of 17.5 plus 4 gives a reach of 21.5. The press 20 to the right hits and the one
    // 23 to the right misses; the box corner, 16 off both ways, is about 22.6 away and misses too.
    step.fontSize = 22;  // circle of 35 around (50, 40)
    const HitCase cases[] = {
        {"rectangle edge", rectangle, {10, 25}, true},
        {"rectangle, 3 outside its edge", rectangle, {7, 25}, true},
        {"rectangle, 8 outside its edge", rectangle, {2, 25}, false},
        {"inside a rectangle's outline", rectangle, {30, 25}, false},
        {"rectangle's far edge", rectangle, {49, 39}, true},
        {"ellipse's leftmost point", ellipse, {10, 25}, true},
        {"near the ellipse, inside", ellipse, {14, 25}, true},
        {"ellipse's centre", ellipse, {30, 25}, false},
        {"ellipse's box corner", ellipse, {11, 11}, false},
        {"line, 4 off", line, {50, 74}, true},
        {"line, 6 off", line, {50, 76}, false},
        {"line, beyond its end", line, {97, 70}, false},
        {"arrow's head", arrow, {76, 14}, true},
        {"arrow's shaft", arrow, {40, 15}, true},
        {"beside the arrow", arrow, {40, 18}, false},
        {"pen through its corner", pen, {44, 6}, true},
        {"pen's second segment", pen, {47, 30}, true},
        {"inside the pen's bend", pen, {25, 30}, false},
        {"highlighter's band", highlighter, {50, 40}, true},
        {"beside the highlighter", highlighter, {50, 41}, false},
        {"inside a solid box", Mark(fw::ToolSolid, 20, 20, 40, 40), {30, 30}, true},
        {"4 beside a solid box", Mark(fw::ToolSolid, 20, 20, 40, 40), {16, 30}, true},
        {"5 beside a solid box", Mark(fw::ToolSolid, 20, 20, 40, 40), {15, 30}, false},
        {"mosaic cut at the picture", Mark(fw::ToolMosaic, 90, 50, 130, 95), {99, 79}, true},
        {"inside the text", text, {30, 30}, true},
        {"past the text's end", text, {200, 30}, false},
        {"step mark's centre", step, {50, 40}, true},
        {"step mark's rim, within 4", step, {70, 40}, true},
        {"beyond the step mark", step, {73, 40}, false},
        {"step mark's box corner", step, {34, 24}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark stands alone under the id 7, so a miss cannot fall through to another mark and
        // has to return 0.
        const std::vector<fw::PlacedMark> marks = {{7, c.mark}};
        EXPECT_EQ(fw::HitTestMark(marks, c.press, 4, 100, 80), c.hit ? 7u : 0u);
    }
}

TEST(HitTestMark, TheTopmostMarkWins) {
    // Later entries lie on top: at 45, 45 both solid boxes are under the press and the last one,
    // 3, has to win.
    const std::vector<fw::PlacedMark> marks = {
        {1, Mark(fw::ToolSolid, 0, 0, 60, 60)},
        {2, Mark(fw::ToolRectangle, 20, 20, 50, 50)},
        {3, Mark(fw::ToolSolid, 40, 40, 80, 80)},
    };
    EXPECT_EQ(fw::HitTestMark(marks, {45, 45}, 4, 100, 100), 3u);
    EXPECT_EQ(fw::HitTestMark(marks, {20, 30}, 4, 100, 100), 2u);
    // This press is ten pixels from the nearest edge of mark 2, well out of tolerance, so the
    // search goes on down to mark 1.
    EXPECT_EQ(fw::HitTestMark(marks, {30, 30}, 4, 100, 100), 1u);  // through the outline's hole
    EXPECT_EQ(fw::HitTestMark(marks, {90, 10}, 4, 100, 100), 0u);
    EXPECT_EQ(fw::HitTestMark({}, {30, 30}, 4, 100, 100), 0u);
}

TEST(PictureTolerance, ScalesScreenPixelsToThePictureRoundingUp) {
    EXPECT_EQ(fw::PictureTolerance(4, 3840, 904), 17);  // a 4K picture shown small
    EXPECT_EQ(fw::PictureTolerance(4, 800, 800), 4);
    EXPECT_EQ(fw::PictureTolerance(4, 400, 800), 2);  // a small picture shown enlarged
    // 4 · 100 / 800 is half a pixel. Rounding up keeps the tolerance at 1, where truncation would
    // leave 0.
    EXPECT_EQ(fw::PictureTolerance(4, 100, 800), 1);
}

}  // namespace
