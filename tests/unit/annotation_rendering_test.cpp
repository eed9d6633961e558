// Annotations turned into pixels: each tool against exact expectations,
// clamping at the picture's edges, and the fresh opaque copy.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "annotation_fixtures.h"
#include "capture/image.h"
#include "editor/annotation_rendering.h"

namespace {

using fw::Annotation;
using fw::ImagePtr;

// Every channel differs from pixel to pixel, alpha deliberately 0.
ImagePtr PatternImage(int32_t width, int32_t height) {
    ImagePtr image = fw::CreateImage(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image->Row(y) + size_t(x) * 4;
            // The bytes run blue, green, red, alpha, and p[3] is left at 0. Pixel (1, 2) gets 9,
            // 25 and 31, which PixelAt reads as 0x001F1909.
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(y * 11 + x * 3);
            p[2] = uint8_t(x * 5 + y * 13);
        }
    }
    return image;
}

ImagePtr Solid(int32_t width, int32_t height, uint32_t argb) { return fwtest::SolidImage(width, height, argb); }

// The three channels of the default colour differ, so a mark drawn with red and blue swapped
// cannot pass for the right one.
Annotation Box(int32_t tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color = RGB(30, 100, 240)) {
    Annotation a = fwtest::MarkOf(tool, x0, y0, x1, y1);
    a.color = color;
    return a;
}

// A render sets alpha to 255 while PatternImage leaves it at 0, so an untouched pixel is compared
// with its input value made opaque.
uint32_t Opaque(uint32_t argb) { return argb | 0xFF000000u; }
constexpr uint32_t kBlue = 0xFF1E64F0u;  // RGB(30, 100, 240) as 0xAARRGGBB

// The last argument is how many marks from the front of the list are drawn; here it is all of
// them.
ImagePtr Render(const ImagePtr& image, std::vector<Annotation> list) {
    return fw::RenderAnnotations(*image, list, list.size());
}

TEST(RenderAnnotations, NothingToDrawGivesAFreshOpaqueCopy) {
    const ImagePtr image = PatternImage(9, 5);
    // This box would cover the whole picture, so a single blue pixel in the copy would show that
    // the count of 0 was ignored.
    const std::vector<Annotation> list = {Box(fw::ToolSolid, 0, 0, 9, 5)};
    const ImagePtr copy = fw::RenderAnnotations(*image, list, 0);
    ASSERT_NE(copy, image);
    ASSERT_EQ(copy->width, 9);
    ASSERT_EQ(copy->height, 5);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(copy->PixelAt(x, y), Opaque(image->PixelAt(x, y)));
    }
    EXPECT_EQ(image->PixelAt(3, 3) >> 24, 0u);  // the input is never touched
}

struct SolidCase {
    const char* name;
    Annotation box;
    RECT expected;  // covered pixels; empty when nothing is drawn
};

// The box includes its left and top edges but not its right and bottom ones, whichever way it was
// dragged. What lies outside the 10 × 8 picture is cut off: (7, 6) to (40, 30) covers only x 7 to
// 9 and y 6 to 7.
TEST(RenderAnnotations, SolidRedactionCoversExactlyTheClampedBox) {
    const SolidCase cases[] = {
        {"inside", Box(fw::ToolSolid, 2, 3, 6, 5), {2, 3, 6, 5}},
        {"dragged backwards", Box(fw::ToolSolid, 6, 5, 2, 3), {2, 3, 6, 5}},
        {"past the top-left", Box(fw::ToolSolid, -5, -4, 3, 2), {0, 0, 3, 2}},
        {"past the bottom-right", Box(fw::ToolSolid, 7, 6, 40, 30), {7, 6, 10, 8}},
        {"wholly left", Box(fw::ToolSolid, -9, 1, -2, 5), {0, 0, 0, 0}},
        {"wholly below", Box(fw::ToolSolid, 1, 9, 5, 20), {0, 0, 0, 0}},
        {"no width", Box(fw::ToolSolid, 4, 1, 4, 7), {0, 0, 0, 0}},
    };
    const ImagePtr image = PatternImage(10, 8);
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImagePtr out = Render(image, {c.box});
        // Counted over the whole picture, so that a wrong box gives one failure per case instead
        // of one for each pixel.
        size_t wrong = 0;
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                // The empty rectangle {0, 0, 0, 0} holds no pixel, so in those cases the whole
                // picture must equal the opaque input.
                const bool covered = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                                     y < c.expected.bottom;
                wrong += out->PixelAt(x, y) != (covered ? kBlue : Opaque(image->PixelAt(x, y)));
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}

// The mean of each colour channel over a block, by truncating division.
uint32_t BlockAverage(const fw::Image& image, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    uint64_t sum[3] = {};
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const uint32_t p = image.PixelAt(x, y);
            sum[0] += p & 0xFF;
            sum[1] += (p >> 8) & 0xFF;
            sum[2] += (p >> 16) & 0xFF;
        }
    }
    // The block must hold at least one pixel, as this count is the divisor.
    const uint64_t n = uint64_t(right - left) * uint64_t(bottom - top);
    return 0xFF000000u | uint32_t(sum[2] / n) << 16 | uint32_t(sum[1] / n) << 8 | uint32_t(sum[0] / n);
}

// Blocks are 12 pixels wide and high, counted from the mark's corner and not from the picture's.
// From (5, 7) the next edges fall at x 17 and y 19, which leaves a strip one pixel wide on the
// right and at the bottom; each strip is averaged by itself and not joined to its neighbour.
TEST(RenderAnnotations, MosaicOf13By13MakesFourBlocksOnAGridFromItsCorner) {
    const ImagePtr image = PatternImage(30, 30);
    const ImagePtr out = Render(image, {Box(fw::ToolMosaic, 5, 7, 18, 20)});
    struct Block {
        int32_t left, top, right, bottom;
    };
    const Block blocks[] = {{5, 7, 17, 19}, {17, 7, 18, 19}, {5, 19, 17, 20}, {17, 19, 18, 20}};
    for (const Block& b : blocks) {
        // The average comes from the input, not from the output, whose pixels have already been
        // replaced.
        const uint32_t expected = BlockAverage(*image, b.left, b.top, b.right, b.bottom);
        for (int32_t y = b.top; y < b.bottom; ++y) {
            for (int32_t x = b.left; x < b.right; ++x) ASSERT_EQ(out->PixelAt(x, y), expected) << x << "," << y;
        }
    }
    // The 1 × 1 block is its own average.
    EXPECT_EQ(out->PixelAt(17, 19), Opaque(image->PixelAt(17, 19)));
    // One pixel left of the box, and below it the first one past its bottom-right corner: neither
    // belongs to the mark.
    EXPECT_EQ(out->PixelAt(4, 7), Opaque(image->PixelAt(4, 7)));
    EXPECT_EQ(out->PixelAt(18, 20), Opaque(image->PixelAt(18, 20)));
}

// A mosaic reaching past the picture keeps the grid of its own corner, so
// moving it off the edge does not shift its blocks; the blocks are cut.
TEST(RenderAnnotations, MosaicIsCutAtTheEdgesOnTheGridOfItsOwnCorner) {
    const ImagePtr image = PatternImage(20, 16);
    const ImagePtr cut = Render(image, {Box(fw::ToolMosaic, -7, -3, 14, 30)});
    // From the corner (-7, -3) block edges fall at x 5 and y 9; the picture cuts the rest.
    struct Block {
        int32_t left, top, right, bottom;
    };
    // -7 + 12 = 5 and -3 + 12 = 9; the next edges, x 17 and y 21, lie beyond the mark's right side
    // and the picture's bottom. A cut block averages only the pixels inside the picture, so the
    // first takes 5 × 9 of them and not 144.
    for (const Block& b : {Block{0, 0, 5, 9}, Block{5, 0, 14, 9}, Block{0, 9, 5, 16}, Block{5, 9, 14, 16}}) {
        const uint32_t expected = BlockAverage(*image, b.left, b.top, b.right, b.bottom);
        for (int32_t y = b.top; y < b.bottom; ++y) {
            for (int32_t x = b.left; x < b.right; ++x) ASSERT_EQ(cut->PixelAt(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(cut->PixelAt(14, 0), Opaque(image->PixelAt(14, 0)));

    // Starts at x 25, to the right of a picture 20 wide, so it has nothing to average and must
    // change nothing.
    const ImagePtr outside = Render(image, {Box(fw::ToolMosaic, 25, 2, 40, 9)});
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(outside->PixelAt(x, y), Opaque(image->PixelAt(x, y)));
    }
}

// Marks are applied in list order, and a mosaic reads what the earlier ones left. Its single 12 ×
// 12 block holds 72 red and 72 black pixels: 235 × 72 / 144 gives 117, which is 0x75, and 45 gives
// 22, which is 0x16.
TEST(RenderAnnotations, MosaicPixelatesWhatWasDrawnBeforeIt) {
    const ImagePtr image = Solid(24, 12, 0xFF000000u);
    const ImagePtr out =
        Render(image, {Box(fw::ToolSolid, 0, 0, 6, 12, RGB(235, 45, 45)), Box(fw::ToolMosaic, 0, 0, 12, 12)});
    // Half red, half black: 235 / 2, 45 / 2, 45 / 2 truncated.
    EXPECT_EQ(out->PixelAt(11, 11), 0xFF751616u);
    EXPECT_EQ(out->PixelAt(0, 0), 0xFF751616u);
    EXPECT_EQ(out->PixelAt(12, 0), 0xFF000000u);
}

TEST(RenderAnnotations, RectangleIsAnOutlineOfTheBox) {
    const ImagePtr image = Solid(12, 10, 0xFFFFFFFFu);
    Annotation outline = Box(fw::ToolRectangle, 2, 2, 8, 6);
    outline.width = 1;
    const ImagePtr out = Render(image, {outline});
    // With a width of 1 the outline lies wholly inside the box, so its last column is 7 and its
    // last row 5.
    for (const POINT p : {POINT{2, 2}, POINT{7, 2}, POINT{2, 5}, POINT{7, 5}, POINT{4, 2}, POINT{2, 4}}) {
        EXPECT_EQ(out->PixelAt(p.x, p.y), kBlue) << p.x << "," << p.y;
    }
    // One point inside the outline and three just outside it, among them (8, 6), the excluded
    // corner itself.
    for (const POINT p : {POINT{4, 4}, POINT{8, 6}, POINT{1, 1}, POINT{8, 3}}) {
        EXPECT_EQ(out->PixelAt(p.x, p.y), 0xFFFFFFFFu) << p.x << "," << p.y;
    }
}

struct ArrowCase {
    const char* name;
    Annotation arrow;
    POINT left, right;  // the base corners, truncated toward zero
};

// The tip is the arrow's end, and the base lies one head length back along the shaft with half
// that length to each side. For the long arrow of width 3 the head is 18: 100 - 18 = 82 and 18 / 2
// = 9, hence (82, 9) and (82, -9). An arrow shorter than its head gets a head of its own length.
TEST(ArrowHead, IsAnIsoscelesTriangleAsHighAsWideShrinkingForShortArrows) {
    auto arrow = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width) {
        Annotation a = Box(fw::ToolArrow, x0, y0, x1, y1);
        a.width = width;
        return a;
    };
    const ArrowCase cases[] = {
        {"10 px with width 3: head 10, not 18", arrow(0, 0, 10, 0, 3), {0, 5}, {0, -5}},
        {"long, width 3: head 18", arrow(0, 0, 100, 0, 3), {82, 9}, {82, -9}},
        {"long, width 12: head 36", arrow(0, 0, 0, 100, 12), {-18, 64}, {18, 64}},
        // Base middle (1.96, 6.72), half width 9: (-6.68, 9.24) and (10.6, 4.2).
        {"slanted, truncated toward zero", arrow(0, 0, 7, 24, 3), {-6, 9}, {10, 4}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled in a fixed order: the tip, then the corner the cases call left, then the one they
        // call right.
        POINT head[3];
        ASSERT_TRUE(fw::ArrowHeadPolygon(c.arrow, head));
        EXPECT_EQ(head[0].x, c.arrow.x1);
        EXPECT_EQ(head[0].y, c.arrow.y1);
        EXPECT_EQ(head[1].x, c.left.x);
        EXPECT_EQ(head[1].y, c.left.y);
        EXPECT_EQ(head[2].x, c.right.x);
        EXPECT_EQ(head[2].y, c.right.y);
    }
    POINT head[3];
    // An arrow with no length has no direction, so there is no head to work out and the call says
    // so.
    EXPECT_FALSE(fw::ArrowHeadPolygon(arrow(4, 4, 4, 4, 3), head));
}

TEST(RenderAnnotations, ShortArrowDrawsItsShrunkenHead) {
    const ImagePtr image = Solid(40, 40, 0xFFFFFFFFu);
    Annotation a = Box(fw::ToolArrow, 20, 20, 30, 20);
    a.width = 3;
    const ImagePtr out = Render(image, {a});
    // The head runs from its base at x 20 to the tip at x 30 and is 5 high on each side at the
    // base. At x 22 it still reaches 4 from the shaft and at x 27 1.5, so offsets of 3 and 1 are
    // inside.
    EXPECT_EQ(out->PixelAt(22, 23), kBlue);  // inside the 10-px head
    EXPECT_EQ(out->PixelAt(27, 21), kBlue);
    EXPECT_EQ(out->PixelAt(14, 20), 0xFFFFFFFFu);  // where an 18-px head would reach
    EXPECT_EQ(out->PixelAt(22, 27), 0xFFFFFFFFu);
}

// Windows reads a negative height as the height of the characters and a positive one as that of
// the whole line cell, hence the minus signs. Sizes outside 10 to 96 go to the nearer limit, even
// a negative one: -5 gives -10.
TEST(AnnotationFont, HeightIsTheCharacterHeightLimitedTo10To96) {
    const std::pair<int32_t, int32_t> cases[] = {{60, -60}, {14, -14}, {10, -10}, {9, -10}, {-5, -10}, {96, -96},
                                                 {97, -96}, {1000, -96}};
    for (const auto& [size, height] : cases) EXPECT_EQ(fw::AnnotationFontHeight(size), height) << size;
    const fw::UniqueGdiObject font = fw::CreateAnnotationFont(60);
    ASSERT_TRUE(font);
    LOGFONTW logfont = {};
    // GetObjectW returns the number of bytes it wrote. It reports the values the font was
    // requested with, so the checks below do not depend on which face the system finds for it.
    ASSERT_EQ(GetObjectW(font.get(), sizeof(logfont), &logfont), static_cast<int>(sizeof(logfont)));
    EXPECT_EQ(logfont.lfHeight, -60);
    EXPECT_EQ(logfont.lfWeight, FW_NORMAL);
    EXPECT_STREQ(logfont.lfFaceName, L"Microsoft YaHei UI");
}

// The rows and columns of a text's ink (pixels no longer white).
RECT InkBounds(const fw::Image& image, size_t& exactColour, uint32_t colour) {
    // Starts inside out, so the first ink pixel sets all four sides; without ink, right and bottom
    // stay at -1. Unlike a usual RECT, right and bottom are the last ink pixels themselves.
    RECT ink = {image.width, image.height, -1, -1};
    exactColour = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t p = image.PixelAt(x, y);
            if (p == 0xFFFFFFFFu) continue;
            // Smoothed edges mix the text colour with the white behind it, so only the solid parts
            // of the strokes are counted here.
            exactColour += p == colour;
            ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x),
                   std::max<LONG>(ink.bottom, y)};
        }
    }
    return ink;
}

TEST(RenderAnnotations, TextIsDrawnFromItsTopLeftAtItsSizeInItsColour) {
    const ImagePtr image = Solid(400, 140, 0xFFFFFFFFu);
    // Both corners are the same point: a text mark needs only its top-left, and the ink spreads
    // from there.
    Annotation big = Box(fw::ToolText, 20, 30, 20, 30);
    big.text = L"文字内容";
    big.fontSize = 60;
    size_t exact = 0;
    const RECT bigInk = InkBounds(*Render(image, {big}), exact, kBlue);
    EXPECT_GT(exact, 50u);  // strokes of the chosen colour, not only smoothing
    EXPECT_GE(bigInk.top, 30);
    EXPECT_GE(bigInk.left, 20);
    EXPECT_LE(bigInk.bottom, 30 + 60 + 20);  // below the baseline only a little
    EXPECT_GT(bigInk.bottom - bigInk.top, 35);
    // Four full-width characters at size 60 should take well over 35 pixels each. The limits here
    // are loose because the exact shapes depend on the font.
    EXPECT_GT(bigInk.right - bigInk.left, 4 * 35);

    Annotation tiny = big;
    tiny.fontSize = 2;  // limited to 10
    const RECT tinyInk = InkBounds(*Render(image, {tiny}), exact, kBlue);
    EXPECT_GT(tinyInk.bottom, tinyInk.top);
    // Size 2 alone would give ink about two rows high; the limit of 10 makes it larger, yet it
    // must stay far below the size 60 it was copied from.
    EXPECT_LT(tinyInk.bottom - tinyInk.top, 16);
}

}  // namespace
