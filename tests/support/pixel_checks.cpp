/*
 * Reads screen areas and counts the pixels that differ from an expected colour function. The
 * function takes screen coordinates, so both counting overloads translate between image and screen
 * positions. A full mismatch count, rather than a stop at the first, shows how far off a picture
 * is.
 */
#include "pixel_checks.h"

#include <gtest/gtest.h>

#include "capture/display_snapshot.h"
#include "capture/screen_capture.h"

namespace fwtest {

fw::PixelRect RectOf(const PatternWindow& window) {
    const RECT r = window.rect();
    return {r.left, r.top, r.right, r.bottom};
}

fw::ImagePtr ReadScreen(const fw::PixelRect& rect) {
    return fw::ComposeCapture(fw::CaptureMonitors(fw::TakeDisplaySnapshot(), false, rect), rect, nullptr, 0, 0);
}

size_t Mismatches(const fw::Image& image, const fw::PixelRect& rect, const ScreenExpectation& expected) {
    size_t wrong = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (image.PixelAt(x, y) != expected(rect.left + x, rect.top + y)) ++wrong;
        }
    }
    return wrong;
}

uint32_t PixelOf(const DecodedPng& png, int x, int y) {
    // Rows are packed without padding, four bytes a pixel: in a PNG 10 wide, (3, 2) starts at byte
    // (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &png.bgra[(size_t(y) * png.width + size_t(x)) * 4];
    // Bytes lie in the order blue, green, red, alpha, so 11 22 33 FF (hex) becomes 0xFF332211.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

size_t Mismatches(const DecodedPng& png, const fw::PixelRect& area, int imageLeft, int imageTop,
                  const ScreenExpectation& expected) {
    size_t wrong = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (PixelOf(png, x - imageLeft, y - imageTop) != expected(x, y)) ++wrong;
        }
    }
    return wrong;
}

void ExpectPatternPng(const DecodedPng& png, const fw::PixelRect& area, POINT patternOrigin) {
    // ASSERT leaves the function on failure, so a failed decode or a wrong size never reaches the
    // pixel indexing below.
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.width, static_cast<uint32_t>(area.right - area.left));
    ASSERT_EQ(png.height, static_cast<uint32_t>(area.bottom - area.top));
    EXPECT_EQ(Mismatches(png, area, area.left, area.top,
                         [patternOrigin](int x, int y) {
                             // PatternColor leaves the top byte zero; kBlack adds the opaque
                             // alpha.
                             return kBlack | PatternColor(x - patternOrigin.x, y - patternOrigin.y);
                         }),
              0u);
}

}  // namespace fwtest
