#pragma once
// Pixel comparisons shared by the capture tests: an image (in memory or
// decoded from a PNG) against what the screen showed at each position.
#include <cstdint>
#include <functional>

#include "capture/image.h"
#include "capture/pixel_rect.h"
#include "pattern_window.h"
#include "wic_png_reader.h"

namespace fwtest {

constexpr uint32_t kBlack = 0xFF000000u;

// Expected value (0xAARRGGBB) at a screen position.
using ScreenExpectation = std::function<uint32_t(int screenX, int screenY)>;

fw::PixelRect RectOf(const PatternWindow& window);

// What the screen shows in rect now, read the way the program reads it.
fw::ImagePtr ReadScreen(const fw::PixelRect& rect);

// Pixels of an image of rect that differ from expected(screenX, screenY).
size_t Mismatches(const fw::Image& image, const fw::PixelRect& rect, const ScreenExpectation& expected);

// The pixel at (x, y) of a decoded PNG as 0xAARRGGBB.
uint32_t PixelOf(const DecodedPng& png, int x, int y);

// Pixels inside area (screen coordinates) of a PNG whose top-left pixel shows
// screen position (imageLeft, imageTop) that differ from expected.
size_t Mismatches(const DecodedPng& png, const fw::PixelRect& area, int imageLeft, int imageTop,
                  const ScreenExpectation& expected);

// Expects a decoded PNG of exactly area's size that shows, over area, a
// pattern window whose top-left corner was at patternOrigin.
void ExpectPatternPng(const DecodedPng& png, const fw::PixelRect& area, POINT patternOrigin);

}  // namespace fwtest
