// The newer marks turned into pixels on small fixture pictures: the
// ellipse's extreme points and untouched centre, the line's ends in every
// snapped direction, the pen through its points, the highlighter's
// multiplication (once, even where the stroke crosses itself) and the step
// mark's circle, number colour and fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "annotation_fixtures.h"
#include "capture/dib_surface.h"
#include "capture/image.h"
#include "editor/annotation_rendering.h"
#include "editor/mark_geometry.h"

namespace {

using fw::Annotation;
using fw::ImagePtr;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Has to stay the same colour as the one Mark() sets below, or the ink checks compare against the
// wrong value.
constexpr uint32_t kBlue = 0xFF1E64F0u;  // RGB(30, 100, 240) as 0xAARRGGBB

ImagePtr Solid(int32_t width, int32_t height, uint32_t argb) { return fwtest::SolidImage(width, height, argb); }

Annotation Mark(int32_t tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width = 1) {
    Annotation a = fwtest::MarkOf(tool, x0, y0, x1, y1);
    a.width = width;
    a.color = RGB(30, 100, 240);
    return a;
}

// Draws a single mark and returns the result as a picture of its own. The highlighter test reads
// the source again afterwards as its "before" state, so the source has to stay unchanged.
ImagePtr Render(const ImagePtr& image, const Annotation& a) {
    const std::vector<Annotation> list = {a};
    return fw::RenderAnnotations(*image, list, 1);
}

// Pixels that must have exactly the ink colour and pixels that must still be exactly the
// background. Anything in neither list goes unchecked, which leaves room for smoothed edges.
struct PixelCase {
    const char* name;
    Annotation mark;
    std::vector<POINT> drawn;
    std::vector<POINT> untouched;
};

void ExpectPixels(const PixelCase& c, const fw::Image& out, uint32_t ink, uint32_t background) {
    for (const POINT& p : c.drawn) EXPECT_EQ(out.PixelAt(p.x, p.y), ink) << c.name << " at " << p.x << "," << p.y;
    for (const POINT& p : c.untouched) {
        EXPECT_EQ(out.PixelAt(p.x, p.y), background) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(MarkRendering, EllipseOutlineTouchesItsBoxAtTheExtremesAndLeavesTheCentre) {
    // The boxes are half-open: 10, 10 to 31, 21 covers columns 10 to 30 and rows 10 to 20, with
    // the centre at 20, 15. The extremes are therefore 30 and 20, while 31 and 21 already lie
    // outside. The wide pen case leaves some pixels on either side of the curve unlisted, so it
    // does not pin down how the width is split across it.
    const PixelCase cases[] = {
        {"inside", Mark(fw::ToolEllipse, 10, 10, 31, 21),
         {{10, 15}, {30, 15}, {20, 10}, {20, 20}},
         {{20, 15}, {15, 15}, {9, 15}, {31, 15}, {20, 9}, {20, 21}, {10, 10}, {30, 20}}},
        {"dragged backwards", Mark(fw::ToolEllipse, 31, 21, 10, 10),
         {{10, 15}, {30, 15}, {20, 10}, {20, 20}},
         {{20, 15}, {9, 15}, {31, 15}}},
        // Its own curve cut at the picture's edge: no new edge at the last column.
        {"past the right edge", Mark(fw::ToolEllipse, 40, 10, 90, 31),
         {{40, 20}},
         {{47, 20}, {44, 20}, {39, 20}}},
        {"wide pen", Mark(fw::ToolEllipse, 10, 10, 41, 41, 6),
         {{10, 25}, {12, 25}, {25, 10}, {25, 12}},
         {{25, 25}, {18, 25}, {6, 25}}},
    };
    // 48 columns make 47 the last one, so the ellipse reaching to 90 is cut there and its missing
    // right side must not show up as a line.
    const ImagePtr image = Solid(48, 44, kWhite);
    for (const PixelCase& c : cases) ExpectPixels(c, *Render(image, c.mark), kBlue, kWhite);
}

TEST(MarkRendering, LinesDrawBothEndsRoundInEverySnappedDirection) {
    // From (30, 30): the raw ends are snapped as Shift does before drawing.
    const POINT start = {30, 30};
    // The offsets from the start lean towards horizontal, vertical and diagonal, each in both
    // directions: 55, 34 is 25 across and 4 down, 8, 12 is 22 back and 18 up.
    const POINT raws[] = {{55, 34}, {28, 5}, {50, 47}, {8, 12}, {5, 30}, {31, 58}};
    for (const POINT raw : raws) {
        // The expected pixels follow from the snapped end, not the raw one, so the test holds
        // whatever length the snapping gives the line.
        const POINT end = fw::SnapLineEnd(start, raw);
        SCOPED_TRACE(std::to_string(end.x) + "," + std::to_string(end.y));
        const POINT middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
        for (int32_t width : {1, 6}) {
            const ImagePtr out = Render(Solid(60, 60, kWhite), Mark(fw::ToolLine, start.x, start.y, end.x, end.y, width));
            EXPECT_EQ(out->PixelAt(start.x, start.y), kBlue) << width;
            EXPECT_EQ(out->PixelAt(end.x, end.y), kBlue) << width;
            EXPECT_EQ(out->PixelAt(middle.x, middle.y), kBlue) << width;
        }
    }
    // Round ends reach half the width beyond the end along the line, not a square's corner.
    const ImagePtr out = Render(Solid(60, 60, kWhite), Mark(fw::ToolLine, 20, 30, 40, 30, 12));
    // Half the width is 6. Three pixels past the end is inside the round cap; 5 across and 5 down
    // is about 7.1 away and outside it, and 8 past the end is beyond any cap.
    EXPECT_EQ(out->PixelAt(43, 30), kBlue);
    EXPECT_EQ(out->PixelAt(45, 35), kWhite);  // a square cap would cover this corner
    EXPECT_EQ(out->PixelAt(48, 30), kWhite);
    // Across the line the same half width counts: 5 below is covered, 8 below is not.
    EXPECT_EQ(out->PixelAt(30, 35), kBlue);
    EXPECT_EQ(out->PixelAt(30, 38), kWhite);
}

TEST(MarkRendering, ThinLinesLeaveNoGapAtAnySlope) {
    // Along its longer axis a one-pixel line covers every step, and never
    // more than two pixels across.
    for (const POINT end : {POINT{59, 1}, POINT{59, 7}, POINT{59, 29}, POINT{59, 31}, POINT{47, 59}, POINT{13, 59},
                            POINT{1, 59}, POINT{59, 59}}) {
        SCOPED_TRACE(std::to_string(end.x) + "," + std::to_string(end.y));
        const ImagePtr out = Render(Solid(60, 60, kWhite), Mark(fw::ToolLine, 0, 0, end.x, end.y, 1));
        // Picks the axis to walk along. The exact diagonal 59, 59 counts as shallow; either axis
        // would do for it.
        const bool shallow = end.x >= end.y;
        const int32_t steps = shallow ? end.x : end.y;
        // Includes both ends, so a missing first or last pixel fails as well.
        for (int32_t i = 0; i <= steps; ++i) {
            int covered = 0;
            // Looks at the whole row or column across the line at step i. Only pixels of exactly
            // the pen's colour count; a merely blended one would not close a gap.
            for (int32_t j = 0; j < 60; ++j) covered += out->PixelAt(shallow ? i : j, shallow ? j : i) == kBlue;
            ASSERT_GE(covered, 1) << "at " << i;
            ASSERT_LE(covered, 2) << "at " << i;
        }
    }
}

TEST(MarkRendering, PenRunsThroughItsPointsWithRoundJoins) {
    Annotation pen = Mark(fw::ToolPen, 5, 5, 45, 40, 3);
    pen.points = {{5, 5}, {25, 5}, {25, 25}, {45, 40}};
    const ImagePtr out = Render(Solid(50, 50, kWhite), pen);
    for (const POINT& p : pen.points) EXPECT_EQ(out->PixelAt(p.x, p.y), kBlue) << p.x << "," << p.y;
    // These three lie between the points, one on each segment: at x = 35 the last segment runs at
    // y = 32.5.
    EXPECT_EQ(out->PixelAt(15, 5), kBlue);
    EXPECT_EQ(out->PixelAt(25, 15), kBlue);
    EXPECT_EQ(out->PixelAt(35, 32), kBlue);
    // Lies in the bend, and close to the direct line from the first point to the last, which
    // passes y = 13.75 at x = 15. A path that was closed or filled would colour it.
    EXPECT_EQ(out->PixelAt(15, 15), kWhite);
    EXPECT_EQ(out->PixelAt(5, 25), kWhite);

    Annotation dot = Mark(fw::ToolPen, 20, 20, 20, 20, 6);
    // One point gives no segment to draw, so the dot has to come from the round pen itself.
    dot.points = {{20, 20}};
    const ImagePtr dotted = Render(Solid(50, 50, kWhite), dot);
    EXPECT_EQ(dotted->PixelAt(20, 20), kBlue);  // a click leaves a dot
    EXPECT_EQ(dotted->PixelAt(20, 30), kWhite);
}

// Every pixel either as it was or multiplied exactly once.
uint32_t Multiplied(uint32_t pixel, COLORREF c) {
    // Divides with truncation, channel by channel. The comparisons are exact, so the renderer has
    // to round the same way. COLORREF keeps red in its lowest byte and the pixel keeps blue there,
    // hence the reordering.
    const uint32_t r = ((pixel >> 16) & 0xFF) * GetRValue(c) / 255;
    const uint32_t g = ((pixel >> 8) & 0xFF) * GetGValue(c) / 255;
    const uint32_t b = (pixel & 0xFF) * GetBValue(c) / 255;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

TEST(MarkRendering, HighlighterMultipliesEachCoveredPixelOnceEvenWhereItCrossesItself) {
    // Light paper with dark "text" rows under the stroke.
    ImagePtr image = Solid(70, 70, 0xFFC86432u);  // R 200, G 100, B 50
    for (int32_t x = 0; x < 70; ++x) {
        // The bytes lie in memory as blue, green, red, alpha, so this writes R 24, G 32, B 16, the
        // values used in the check of the crossing below.
        for (int32_t y : {28, 29, 30}) std::memcpy(image->Row(y) + x * 4, "\x10\x20\x18\xFF", 4);
    }
    const COLORREF color = RGB(128, 200, 64);
    Annotation highlighter = Mark(fw::ToolHighlighter, 10, 30, 35, 55, 3);  // 12 pixels wide
    highlighter.color = color;
    highlighter.points = {{10, 30}, {60, 30}, {35, 10}, {35, 55}};  // crosses its first segment at (35, 30)
    const ImagePtr out = Render(image, highlighter);
    // Checks the helper itself against values worked out by hand, since the comparisons that
    // follow rely on it: 100, 78 and 12 after truncation.
    EXPECT_EQ(Multiplied(0xFFC86432u, color), 0xFF644E0Cu);  // 200·128/255, 100·200/255, 50·64/255
    // Covers the stroke's points, the crossing at 35, 30, the slanted segment near 48, 20, and
    // pixels 5 or 6 off the middle line that lie inside the 12 pixel band.
    for (const POINT p : {POINT{10, 30}, POINT{35, 30}, POINT{60, 30}, POINT{35, 55}, POINT{48, 20}, POINT{35, 24},
                          POINT{20, 25}, POINT{35, 36}}) {
        EXPECT_EQ(out->PixelAt(p.x, p.y), Multiplied(image->PixelAt(p.x, p.y), color)) << p.x << "," << p.y;
    }
    // A second multiplication at the crossing would bring red down from 12 to 6, so the exact
    // value shows that it happened once.
    EXPECT_EQ(out->PixelAt(35, 30), 0xFF0C1904u);  // dark text stays dark: 24·128/255, 32·200/255, 16·64/255
    for (const POINT p : {POINT{10, 50}, POINT{65, 60}, POINT{20, 10}, POINT{2, 30}}) {
        EXPECT_EQ(out->PixelAt(p.x, p.y), image->PixelAt(p.x, p.y)) << p.x << "," << p.y;
    }
    // Counts every pixel that is neither the original nor the single product. That catches double
    // multiplication, and also partly blended edges: the stroke must have hard ones.
    size_t twice = 0;
    for (int32_t y = 0; y < 70; ++y) {
        for (int32_t x = 0; x < 70; ++x) {
            // The alpha byte is forced to opaque so that an untouched pixel compares equal by its
            // colour alone.
            const uint32_t before = image->PixelAt(x, y) | 0xFF000000u;
            const uint32_t after = out->PixelAt(x, y);
            twice += after != before && after != Multiplied(before, color);
        }
    }
    EXPECT_EQ(twice, 0u);
}

TEST(MarkRendering, HighlighterWidthIsFourTimesThePenAtLeast12) {
    // Each pair is the chosen width and half of the resulting one: 1 gives 4, raised to 12, so 6;
    // 6 gives 24, so 12; 12 gives 48, so 24.
    for (const auto& [chosen, half] : {std::pair{1, 6}, std::pair{6, 12}, std::pair{12, 24}}) {
        Annotation h = Mark(fw::ToolHighlighter, 10, 60, 110, 60, chosen);
        // Multiplying by black turns any covered pixel black, which makes the edge of the band
        // easy to find.
        h.color = RGB(0, 0, 0);
        h.points = {{10, 60}, {110, 60}};
        const ImagePtr out = Render(Solid(120, 120, kWhite), h);
        // Leaves a little play at the rim: for half = 6, rows 55 and 65 must be black and rows 52
        // and 67 white, while 53, 54 and 66 may be either.
        EXPECT_EQ(out->PixelAt(60, 60 + half - 1), 0xFF000000u) << chosen;
        EXPECT_EQ(out->PixelAt(60, 60 - half + 1), 0xFF000000u) << chosen;
        EXPECT_EQ(out->PixelAt(60, 60 + half + 1), kWhite) << chosen;
        EXPECT_EQ(out->PixelAt(60, 60 - half - 2), kWhite) << chosen;
    }
}

// A step mark has a single position, so both ends get the same point; the circle's size comes from
// the font size. The colour replaces the blue set by Mark().
Annotation Step(int32_t x, int32_t y, int32_t fontSize, int32_t number, COLORREF color) {
    Annotation a = Mark(fw::ToolStep, x, y, x, y);
    a.fontSize = fontSize;
    a.number = number;
    a.color = color;
    return a;
}

uint32_t Argb(COLORREF c) { return 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

TEST(MarkRendering, StepMarkIsAFilledCircleInItsBox) {
    // Font size 22: D = 35, box (40 − 17, 40 − 17) to (58, 58).
    const ImagePtr out = Render(Solid(80, 80, kWhite), Step(40, 40, 22, 7, RGB(235, 45, 45)));
    const uint32_t red = Argb(RGB(235, 45, 45));
    // Columns 23 and 57 are the first and last in the half-open box and must be full red. All the
    // points keep to the rim, clear of the number in the middle.
    for (const POINT p : {POINT{23, 40}, POINT{57, 40}, POINT{40, 23}, POINT{40, 57}, POINT{27, 30}}) {
        EXPECT_EQ(out->PixelAt(p.x, p.y), red) << p.x << "," << p.y;
    }
    // One pixel outside on each side, then two corners of the box, which the circle does not
    // reach.
    for (const POINT p : {POINT{22, 40}, POINT{58, 40}, POINT{40, 22}, POINT{40, 58}, POINT{23, 23}, POINT{57, 57}}) {
        EXPECT_EQ(out->PixelAt(p.x, p.y), kWhite) << p.x << "," << p.y;
    }
}

// What the number left inside the circle (away from its smoothed rim):
// pixels lighter and darker than the circle, and the columns they span.
struct NumberInk {
    size_t lighter = 0, darker = 0;
    // Start values that any ink replaces. With no ink at all left stays above right, which the
    // ASSERT_LT in the number test turns into a failure.
    LONG left = LONG_MAX, right = LONG_MIN;
};

// Weighted brightness times 1000, at most 255000. It is only used to compare two colours, so it is
// never scaled back.
uint32_t Luminance(uint32_t p) { return 299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF); }

NumberInk InkOf(const fw::Image& out, const RECT& box, uint32_t circle) {
    NumberInk ink;
    const double r = (box.right - box.left) / 2.0;
    for (LONG y = box.top; y < box.bottom; ++y) {
        for (LONG x = box.left; x < box.right; ++x) {
            // Measures from the pixel's centre and skips the outermost 1.5 pixels, where the rim
            // blends with the paper and would be taken for ink.
            if (std::hypot(x + 0.5 - box.left - r, y + 0.5 - box.top - r) > r - 1.5) continue;
            const uint32_t p = out.PixelAt(x, y);
            if (p == circle) continue;
            (Luminance(p) > Luminance(circle) ? ink.lighter : ink.darker) += 1;
            ink.left = std::min(ink.left, x);
            // One past the last inked column, so that right − left is the width: a single inked
            // column gives 1.
            ink.right = std::max(ink.right, x + 1);
        }
    }
    return ink;
}

TEST(MarkRendering, StepNumberIsWhiteOrBlackByTheCircleAndFitsItsWidth) {
    struct Case {
        COLORREF color;
        int32_t fontSize;
        int32_t number;
        bool blackNumber;
    };
    // The last two cases pin the switch from white to black: grey 160 still gets a white number,
    // and one more step of red, a brightness of 160299 instead of 160000 by the weights above,
    // gets a black one.
    const Case cases[] = {
        {RGB(235, 45, 45), 36, 3, false},  {RGB(0, 0, 0), 36, 5, false},     {RGB(255, 255, 255), 36, 8, true},
        {RGB(255, 255, 0), 36, 2, true},   {RGB(30, 100, 240), 14, 42, false}, {RGB(20, 160, 65), 22, 88, false},
        {RGB(255, 255, 255), 60, 888, true}, {RGB(235, 45, 45), 14, 100, false}, {RGB(160, 160, 160), 22, 7, false},
        {RGB(161, 160, 160), 22, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " at size " + std::to_string(c.fontSize));
        const Annotation step = Step(60, 60, c.fontSize, c.number, c.color);
        const ImagePtr out = Render(Solid(120, 120, 0xFF808080u), step);
        const RECT box = fw::StepMarkBox(step);
        const LONG d = box.right - box.left;
        const NumberInk ink = InkOf(*out, box, Argb(c.color));
        // The number in its colour, none of it in the other.
        EXPECT_GT(c.blackNumber ? ink.darker : ink.lighter, 3u);
        // Smoothed edge pixels mix the circle's and the number's colours, so they too fall on the
        // number's side and the other count stays at zero.
        EXPECT_EQ(c.blackNumber ? ink.lighter : ink.darker, 0u);
        ASSERT_LT(ink.left, ink.right);
        // At most 80 % of the diameter, multiplied out to stay in whole numbers: with d = 35 the
        // ink may be 28 columns wide.
        EXPECT_LE((ink.right - ink.left) * 10, d * 8);
        // Centred: the ink's middle within two pixels of the circle's.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, (box.left + box.right) / 2.0, 2.0);
    }
}

TEST(MarkRendering, StepNumberFontShrinksOnlyWhenTheNumberIsTooWide) {
    fw::DibSurface surface;
    // Nothing is drawn here; the surface only supplies the device context the text is measured
    // with, so its size does not matter.
    surface.create(4, 4);
    for (const int32_t d : {22, 35, 57, 96}) {
        SCOPED_TRACE(d);
        // A single digit fits and keeps the full height of six tenths, truncated: 13 for 22, 21
        // for 35.
        EXPECT_EQ(fw::StepNumberFontHeight(surface.dc(), L"1", d), d * 6 / 10);
        const int32_t two = fw::StepNumberFontHeight(surface.dc(), L"88", d);
        const int32_t three = fw::StepNumberFontHeight(surface.dc(), L"888", d);
        EXPECT_LE(three, two);
        EXPECT_LT(three, d * 6 / 10);
        // A floor, so that shrinking cannot make the number vanish: 4 for the smallest circle, 7
        // for 35.
        EXPECT_GE(three, d / 5);
    }
}

TEST(MarkRendering, BoundsHoldEveryDrawnPixel) {
    Annotation pen = Mark(fw::ToolPen, 12, 8, 40, 30, 12);
    pen.points = {{12, 8}, {40, 30}, {20, 33}};
    // Copies the pen's points and width. As a highlighter the 12 becomes 48, so the stroke spills
    // over the picture's edge; only its pixels inside the picture are looked at.
    Annotation highlighter = pen;
    highlighter.tool = fw::ToolHighlighter;
    highlighter.color = RGB(0, 0, 0);
    Annotation text = Mark(fw::ToolText, 8, 10, 8, 10);
    text.text = L"文字 Ag";
    text.fontSize = 22;
    const Annotation marks[] = {Mark(fw::ToolRectangle, 15, 12, 40, 30, 12), Mark(fw::ToolEllipse, 15, 12, 40, 30, 12),
                                Mark(fw::ToolArrow, 40, 35, 12, 15, 6), Mark(fw::ToolLine, 12, 35, 40, 15, 12),
                                pen, highlighter, text, Step(30, 30, 22, 12, RGB(30, 100, 240)),
                                Mark(fw::ToolSolid, 18, 20, 33, 36)};
    for (const Annotation& a : marks) {
        SCOPED_TRACE(a.tool);
        const ImagePtr out = Render(Solid(90, 70, kWhite), a);
        const RECT bounds = fw::AnnotationBounds(a);
        size_t outside = 0, inside = 0;
        for (int32_t y = 0; y < 70; ++y) {
            for (int32_t x = 0; x < 90; ++x) {
                // Any change from pure white counts as drawn, even a faint smoothed pixel, so the
                // bounds have to include those too.
                if (out->PixelAt(x, y) == kWhite) continue;
                const bool in = x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
                (in ? inside : outside) += 1;
            }
        }
        // Without this a mark that drew nothing would pass the check below.
        EXPECT_GT(inside, 0u);
        EXPECT_EQ(outside, 0u);
    }
}

}  // namespace
