// The blur tool's pixels: smooth inside its box, exact outside it, and a
// mark like the others in the rendered picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "annotation_fixtures.h"
#include "capture/image.h"
#include "editor/annotation_rendering.h"
#include "editor/blur_pixels.h"

namespace {

using fw::ImagePtr;

// Black left of column split, white from it on.
ImagePtr EdgeImage(int32_t width, int32_t height, int32_t split) {
    // 0xFF000000 is opaque black, so the alpha byte is already full in the columns that the loop
    // leaves alone.
    ImagePtr image = fwtest::SolidImage(width, height, 0xFF000000u);
    for (int32_t y = 0; y < height; ++y) {
        // Filling all four bytes with 0xFF sets the alpha along with the colour, so both halves
        // stay opaque and only the colour changes at the edge.
        for (int32_t x = split; x < width; ++x) std::memset(image->Row(y) + size_t(x) * 4, 0xFF, 4);
    }
    return image;
}

// The cast keeps the lowest byte of the pixel. Black and white have equal channels, so this one
// byte serves as the grey level in the tests below.
uint8_t Blue(const ImagePtr& image, int32_t x, int32_t y) { return uint8_t(image->PixelAt(x, y)); }

void Blur(const ImagePtr& image, RECT box, int32_t radius) {
    fw::BlurPixels(image->pixels.data(), image->Stride(), box, radius);
}

TEST(BlurPixels, RadiiFollowTheLineWidths) {
    // Widths 0 and 20 lie beyond the ends of the 1 to 12 range and are expected to take the end
    // radii, 4 and 26.
    const struct {
        int32_t width, radius;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {6, 14}, {12, 26}, {20, 26}};
    for (const auto& c : cases) EXPECT_EQ(fw::BlurRadius(c.width), c.radius) << c.width;
}

TEST(BlurPixels, AUniformAreaStaysUniformAtEveryRadius) {
    for (const int32_t radius : {4, 8, 14, 26}) {
        SCOPED_TRACE(radius);
        // The three colour bytes differ (3C, 7D, B4), so a channel swap or a rounding drift would
        // show in the byte comparison.
        const ImagePtr image = fwtest::SolidImage(70, 50, 0xFF3C7DB4u);
        const std::vector<uint8_t> before(image->pixels.begin(), image->pixels.end());
        // The box is 45 rows high, less than twice the largest radius, so at radius 26 no row is
        // clear of both the top and the bottom edge.
        Blur(image, {3, 4, 67, 49}, radius);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), image->pixels.begin()));
    }
}

TEST(BlurPixels, AnEdgeBecomesARampAndNothingOutsideTheBoxChanges) {
    for (const int32_t radius : {4, 26}) {
        SCOPED_TRACE(radius);
        const ImagePtr image = EdgeImage(200, 40, 100);
        const ImagePtr original = EdgeImage(200, 40, 100);
        // The edge at column 100 lies 60 columns from either side of the box, more than twice the
        // radius 26, which leaves room for pure black and pure white at the ends.
        const RECT box = {40, 10, 160, 30};
        Blur(image, box, radius);
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 200; ++x) {
                const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                if (!inside) {
                    ASSERT_EQ(image->PixelAt(x, y), original->PixelAt(x, y)) << x << "," << y;
                }
            }
        }
        // Across the edge: never falling, black far left, white far right,
        // and grey steps between, spread over about the radius.
        int greys = 0;
        for (int32_t x = box.left; x < box.right; ++x) {
            if (x > box.left) {
                EXPECT_GE(Blue(image, x, 20), Blue(image, x - 1, 20)) << x;
            }
            const uint8_t v = Blue(image, x, 20);
            // Levels within 8 of black or white are not counted, so faint tails do not widen the
            // measured ramp.
            if (v > 8 && v < 247) ++greys;
        }
        EXPECT_EQ(Blue(image, box.left, 20), 0);
        EXPECT_EQ(Blue(image, box.right - 1, 20), 255);
        // Radius 4 must give 4 to 16 grey columns and radius 26 must give 26 to 104.
        EXPECT_GE(greys, radius);
        EXPECT_LE(greys, 4 * radius);
        // Every row of the box alike, the alpha kept.
        EXPECT_EQ(image->PixelAt(100, 10), image->PixelAt(100, 29));
        EXPECT_EQ(image->PixelAt(99, 20) >> 24, 0xFFu);
    }
}

TEST(BlurPixels, TheMarkBlursWhatLiesUnderItAndIsCutAtThePicture) {
    const ImagePtr image = EdgeImage(120, 60, 60);
    fw::Annotation blur = fwtest::MarkOf(fw::ToolBlur, 130, -10, 30, 40);  // dragged backwards, past two edges
    blur.width = 1;
    const ImagePtr out = fw::RenderMarks(*image, {{1, blur}});
    // Column 29 is one left of the mark and row 45 is below its bottom at 40, so both pixels must
    // come through exactly.
    EXPECT_EQ(out->PixelAt(29, 20), image->PixelAt(29, 20));
    EXPECT_EQ(out->PixelAt(70, 45), image->PixelAt(70, 45));
    EXPECT_GT(Blue(out, 59, 20), 0);
    EXPECT_LT(Blue(out, 60, 20), 255);
    // The corner lies inside the mark, where the picture cuts it off. It stays white only if
    // nothing dark is drawn in from beyond the picture's edges.
    EXPECT_EQ(Blue(out, 119, 0), 255);
    // The bounds come out ordered although the mark was dragged from x 130 to x 30.
    const RECT bounds = fw::AnnotationBounds(blur);
    EXPECT_EQ(bounds.left, 30);
    EXPECT_EQ(bounds.bottom, 40);
}

}  // namespace
