// Marks that reach past the picture's edge, one table over a small picture:
// each is drawn with its own geometry and only cut at the edge (exactly the
// pixels of the same mark drawn on a larger picture, cropped), picked where
// it is drawn and not where a squeezed copy would lie, and a move far off
// in any direction keeps some of its pixels on the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "annotation_fixtures.h"
#include "capture/image.h"
#include "editor/annotation_history.h"
#include "editor/annotation_rendering.h"
#include "editor/mark_geometry.h"
#include "editor/mark_hit_test.h"

namespace {

using fw::Annotation;
using fw::ImagePtr;

constexpr int32_t kWidth = 100;
constexpr int32_t kHeight = 60;
constexpr int32_t kPad = 100;  // every mark of the table fits this far around the picture
constexpr uint32_t kWhite = 0xFFFFFFFFu;

Annotation Mark(int32_t tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width = 3) {
    Annotation a = fwtest::MarkOf(tool, x0, y0, x1, y1);
    a.width = width;
    a.color = RGB(30, 100, 240);
    return a;
}

Annotation Stroke(int32_t tool, std::vector<POINT> points) {
    Annotation a = Mark(tool, points.front().x, points.front().y, points.back().x, points.back().y);
    a.points = std::move(points);
    return a;
}

ImagePtr Render(const fw::Image& image, const Annotation& a) {
    return fw::RenderAnnotations(image, std::vector<Annotation>{a}, 1);
}

struct EdgeCase {
    const char* name;
    Annotation mark;
    std::vector<POINT> picked;     // on what is drawn of it
    std::vector<POINT> notPicked;  // where a squeezed copy would have an edge
};

std::vector<EdgeCase> EdgeCases() {
    Annotation text = Mark(fw::ToolText, 80, 20, 80, 20);
    text.text = L"文字内容 Ag";
    Annotation step = Mark(fw::ToolStep, 2, 58, 2, 58);
    step.fontSize = 22;
    return {
        // Only its right arc shows; nothing at the picture's left edge.
        {"ellipse over x -79 ... 81", Mark(fw::ToolEllipse, -79, 5, 81, 55), {{80, 30}}, {{0, 30}, {2, 30}}},
        {"ellipse past the right edge", Mark(fw::ToolEllipse, 60, 10, 140, 50), {{61, 30}}, {{99, 30}, {97, 30}}},
        {"rectangle past the bottom right", Mark(fw::ToolRectangle, 70, 40, 130, 90), {{85, 40}, {70, 55}},
         {{99, 50}, {85, 59}}},
        {"rectangle past the top left", Mark(fw::ToolRectangle, -20, -10, 30, 20), {{10, 19}, {29, 5}},
         {{0, 10}, {10, 0}}},
        {"rectangle around the whole picture's corner", Mark(fw::ToolRectangle, -50, -50, 20, 150, 6),
         {{19, 30}}, {{0, 30}, {10, 59}}},
        {"wide ellipse past the bottom", Mark(fw::ToolEllipse, 20, 30, 80, 110, 12), {{50, 31}}, {{50, 59}}},
        {"solid box past the bottom", Mark(fw::ToolSolid, 10, 50, 30, 80), {{20, 59}}, {}},
        {"line out of the right edge", Mark(fw::ToolLine, 50, 30, 150, 30), {{99, 30}}, {}},
        {"arrow with its head outside", Mark(fw::ToolArrow, 40, 30, 104, 40), {{90, 38}}, {}},
        {"pen leaving at the top", Stroke(fw::ToolPen, {{20, 20}, {40, -10}, {60, 20}}), {{30, 5}}, {}},
        {"highlighter leaving at the left",
         [] {
             Annotation h = Stroke(fw::ToolHighlighter, {{30, 30}, {-30, 30}});
             h.color = RGB(255, 230, 0);
             return h;
         }(),
         {{0, 30}},
         {}},
        {"step mark in the corner", step, {{2, 58}}, {}},
        {"text past the right edge", text, {{95, 30}}, {}},
    };
}

// The picture's pixels when the mark is drawn on a larger picture around it.
ImagePtr DrawnOnLargerPicture(const Annotation& mark) {
    const ImagePtr large = fwtest::SolidImage(kWidth + 2 * kPad, kHeight + 2 * kPad, kWhite);
    const ImagePtr drawn = Render(*large, fw::MovedAnnotation(mark, kPad, kPad));
    ImagePtr crop = fw::CreateImage(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        std::memcpy(crop->Row(y), drawn->Row(kPad + y) + size_t(kPad) * 4, size_t(kWidth) * 4);
    }
    return crop;
}

size_t DrawnPixels(const fw::Image& image) {
    size_t count = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) count += image.PixelAt(x, y) != kWhite;
    }
    return count;
}

TEST(MarkEdges, MarksPastThePicturesEdgeKeepTheirGeometryInPixelsPickingAndMoves) {
    const ImagePtr picture = fwtest::SolidImage(kWidth, kHeight, kWhite);
    for (const EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        const ImagePtr out = Render(*picture, c.mark);
        const ImagePtr expected = DrawnOnLargerPicture(c.mark);
        size_t differing = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) differing += out->PixelAt(x, y) != expected->PixelAt(x, y);
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_GT(DrawnPixels(*out), 0u);

        const std::vector<fw::PlacedMark> marks = {{5, c.mark}};
        for (const POINT& p : c.picked) {
            EXPECT_EQ(fw::HitTestMark(marks, p, 1, kWidth, kHeight), 5u) << "picked at " << p.x << "," << p.y;
        }
        for (const POINT& p : c.notPicked) {
            EXPECT_EQ(out->PixelAt(p.x, p.y), kWhite) << "drawn at " << p.x << "," << p.y;
            EXPECT_EQ(fw::HitTestMark(marks, p, 1, kWidth, kHeight), 0u) << "picked at " << p.x << "," << p.y;
        }

        // Moved as far as a move lets it go, something of it still shows.
        // (Text keeps a corner of its measured cell, which may be blank.)
        if (c.mark.tool == fw::ToolText) continue;
        const RECT bounds = fw::AnnotationBounds(c.mark);
        for (const POINT wanted : {POINT{1000, 0}, POINT{-1000, 0}, POINT{0, 1000}, POINT{0, -1000},
                                   POINT{1000, 1000}, POINT{-1000, -1000}, POINT{1000, -1000}}) {
            const POINT allowed =
                fw::ClampMarkMove(c.mark, bounds, wanted.x, wanted.y, kWidth, kHeight);
            const ImagePtr moved = Render(*picture, fw::MovedAnnotation(c.mark, allowed.x, allowed.y));
            EXPECT_GT(DrawnPixels(*moved), 0u) << "moved by " << allowed.x << "," << allowed.y;
        }
    }
}

}  // namespace
