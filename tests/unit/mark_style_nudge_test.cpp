// Restyling a selected mark from the choosers takes only the styles the
// mark has; arrow keys nudge by one or ten pixels, and a run of nudges on
// one mark with nothing in between is one history step.
#include <gtest/gtest.h>

#include "annotation_fixtures.h"
#include "editor/annotation.h"
#include "editor/annotation_document.h"
#include "editor/mark_nudge.h"
#include "editor/mark_style.h"

namespace {

using fw::Annotation;
using fw::MarkStyle;

TEST(MarkStyle, EachMarkTakesOnlyTheStylesItHas) {
    const struct {
        int32_t tool;
        bool color, width, fontSize;
    } cases[] = {
        {fw::ToolRectangle, true, true, false}, {fw::ToolEllipse, true, true, false},
        {fw::ToolLine, true, true, false},      {fw::ToolArrow, true, true, false},
        {fw::ToolPen, true, true, false},       {fw::ToolHighlighter, true, true, false},
        {fw::ToolBlur, false, true, false},     {fw::ToolMosaic, false, false, false},
        {fw::ToolSolid, true, false, false},    {fw::ToolText, true, false, true},
        {fw::ToolStep, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        Annotation mark = fwtest::MarkOf(c.tool, 10, 10, 50, 40);
        mark.color = RGB(235, 45, 45);
        mark.width = 3;
        mark.fontSize = 22;
        const Annotation coloured = fw::RestyledMark(mark, MarkStyle::Color, RGB(30, 100, 240));
        const Annotation widened = fw::RestyledMark(mark, MarkStyle::Width, 12);
        const Annotation larger = fw::RestyledMark(mark, MarkStyle::FontSize, 60);
        EXPECT_EQ(fw::MarkTakesStyle(c.tool, MarkStyle::Color), c.color);
        EXPECT_EQ(fw::MarkTakesStyle(c.tool, MarkStyle::Width), c.width);
        EXPECT_EQ(fw::MarkTakesStyle(c.tool, MarkStyle::FontSize), c.fontSize);
        EXPECT_EQ(coloured.color, c.color ? RGB(30, 100, 240) : RGB(235, 45, 45));
        EXPECT_EQ(widened.width, c.width ? 12 : 3);
        EXPECT_EQ(larger.fontSize, c.fontSize ? 60 : 22);
        // Nothing else of the mark changes.
        EXPECT_TRUE(fw::SameAnnotation(fw::RestyledMark(coloured, MarkStyle::Color, RGB(235, 45, 45)), mark));
        EXPECT_EQ(widened.x1, 50);
        EXPECT_EQ(larger.color, mark.color);
    }
}

TEST(MarkNudge, ArrowKeysStepOnePixelAndTenWithShift) {
    const struct {
        WPARAM key;
        bool shift;
        POINT offset;
    } cases[] = {
        {VK_LEFT, false, {-1, 0}}, {VK_RIGHT, false, {1, 0}}, {VK_UP, false, {0, -1}}, {VK_DOWN, false, {0, 1}},
        {VK_LEFT, true, {-10, 0}}, {VK_DOWN, true, {0, 10}},  {'A', false, {0, 0}},    {VK_HOME, true, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const POINT offset = fw::NudgeOffset(c.key, c.shift);
        EXPECT_EQ(offset.x, c.offset.x);
        EXPECT_EQ(offset.y, c.offset.y);
        EXPECT_EQ(fw::IsNudgeKey(c.key), c.offset.x != 0 || c.offset.y != 0);
    }
}

// The window's nudge: join the last step while the series goes on.
void Nudge(fw::AnnotationDocument& document, fw::NudgeSeries& series, uint32_t mark, int32_t dx, int32_t dy) {
    fw::MoveMark(document, mark, dx, dy, fw::ContinuesSeries(series, mark, document.revision));
    series = {mark, document.revision};
}

TEST(MarkNudge, ARunOnOneMarkIsOneStepAndAnythingInBetweenEndsIt) {
    fw::AnnotationDocument document = fw::OpenDocument(fwtest::GreyImage(100, 80));
    const uint32_t first = fw::AddAnnotation(document, fwtest::MarkOf(fw::ToolSolid, 10, 10, 20, 20));
    const uint32_t second = fw::AddAnnotation(document, fwtest::MarkOf(fw::ToolSolid, 50, 10, 60, 20));
    fw::NudgeSeries series;
    for (int i = 0; i < 3; ++i) Nudge(document, series, first, 1, 0);
    EXPECT_EQ(document.activeCount, 3u);  // two adds, one move
    Nudge(document, series, second, 0, 10);  // another mark: a step of its own
    Nudge(document, series, second, 0, 10);
    EXPECT_EQ(document.activeCount, 4u);
    fw::Undo(document);
    fw::Redo(document);
    Nudge(document, series, second, 0, 1);  // after undo and redo the run starts anew
    EXPECT_EQ(document.activeCount, 5u);
    fw::Undo(document);
    fw::Undo(document);
    const auto marks = fw::MarksInEffect(document);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].mark.x0, 13);  // the run of three stays one step
    EXPECT_EQ(marks[1].mark.y0, 10);
    fw::Undo(document);
    EXPECT_EQ(fw::MarksInEffect(document)[0].mark.x0, 10);
}

}  // namespace
