// Drawing the captured cursor into a composed image, with a cursor whose
// every kind of pixel (black, white, inverting, transparent) is known.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "app/unique_handle.h"
#include "capture/cursor_compositing.h"
#include "capture/pixel_budget.h"

namespace {

using fw::PixelRect;

// The two offsets differ, so a drawing that swaps the axes or ignores the hotspot lands on the
// wrong pixels and fails the comparison.
constexpr int kHotX = 2, kHotY = 3;

// 32 x 32 monochrome cursor: rows 0-3 are black in columns 0-3 and white in
// columns 4-7; rows 4-7, columns 0-3 invert what is below; the rest is
// transparent.
fw::UniqueIcon TestCursor() {
    // One bit per pixel makes a row of 32 columns 4 bytes, so row * 4 is the byte for columns 0-7,
    // leftmost column in the highest bit. AND 0 with XOR 0 gives black, AND 0 with XOR 1 white,
    // AND 1 with XOR 0 transparent, and AND 1 with XOR 1 inverts.
    std::array<uint8_t, 32 * 4> andMask, xorMask;
    andMask.fill(0xFF);
    xorMask.fill(0x00);
    for (int row = 0; row < 4; ++row) {
        andMask[size_t(row) * 4] = 0x00;  // columns 0-7 opaque
        xorMask[size_t(row) * 4] = 0x0F;  // columns 4-7 white
    }
    for (int row = 4; row < 8; ++row) xorMask[size_t(row) * 4] = 0xF0;  // columns 0-3 inverted
    return fw::UniqueIcon(
        CreateCursor(GetModuleHandleW(nullptr), kHotX, kHotY, 32, 32, andMask.data(), xorMask.data()));
}

// Gives each pixel of the test image its own opaque colour, so a shifted or missing pixel shows
// up. The factor 5 keeps a coordinate inside its byte up to 51; the 40 x 40 images reach 39 * 5 =
// 195.
uint32_t Background(int x, int y) { return 0xFF000000u | (uint32_t(x * 5) << 16) | (uint32_t(y * 5) << 8) | 0x30; }

fw::ImagePtr BackgroundImage(int32_t width, int32_t height) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = Background(x, y);
            std::memcpy(image->Row(y) + size_t(x) * 4, &v, 4);
        }
    }
    return image;
}

// What the image must hold at (x, y) with the cursor's top-left at (left, top).
uint32_t Expected(int x, int y, int left, int top) {
    // With the cursor at 136,110 in the test below, left is 34 and top 7, so image pixel (39, 7)
    // is cursor pixel (5, 0) and must be white.
    const int cx = x - left, cy = y - top;
    const uint32_t below = Background(x, y);
    if (cx < 0 || cy < 0 || cx >= 8 || cy >= 8) return below;
    if (cy < 4) return cx < 4 ? 0xFF000000u : 0xFFFFFFFFu;
    // Inverting flips the three colour bytes and keeps the pixel opaque: 0xFF000030 becomes
    // 0xFFFFFFCF.
    return cx < 4 ? 0xFF000000u | (~below & 0x00FFFFFFu) : below;
}

TEST(CursorCompositing, CursorKindsAreDrawnAtTheHotspotAndClippedByTheImage) {
    const fw::UniqueIcon cursor = TestCursor();
    ASSERT_TRUE(cursor);
    // The rectangle starts away from the origin, so the cursor's screen position has to be
    // translated into image coordinates before drawing.
    const PixelRect rect{100, 100, 140, 140};
    struct Case {
        const char* name;
        int32_t x, y;
    };
    const Case cases[] = {
        {"inside", 110, 120},
        {"hanging over the right edge", 136, 110},
        {"hanging over the top-left corner", 100, 100},
        {"wholly outside", 300, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::ImagePtr image = BackgroundImage(40, 40);
        // Read after the image exists, so that anything the image itself holds is already part of
        // the baseline.
        const uint32_t charged = fw::PixelBudget::Outstanding();
        fw::DrawCursorIntoImage(*image, rect, 0, cursor.get(), c.x, c.y);
        EXPECT_EQ(fw::PixelBudget::Outstanding(), charged) << "the scratch copy is released";
        const int left = c.x - rect.left - kHotX, top = c.y - rect.top - kHotY;
        size_t wrong = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (image->PixelAt(x, y) != Expected(x, y, left, top)) {
                    // Only the first three wrong pixels are printed; a misplaced cursor could
                    // otherwise report hundreds. The total is checked after the loops.
                    if (++wrong <= 3) {
                        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << image->PixelAt(x, y)
                                      << " expected " << Expected(x, y, left, top);
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(CursorCompositing, BudgetCountsTheImageAndItsScratchCopy) {
    constexpr uint64_t MiB = 1024 * 1024;
    struct Case {
        const char* name;
        uint64_t held;
        int32_t width, height;
        bool fits;
    };
    // The need is what is held plus two copies at 4 bytes per pixel, and reaching the limit still
    // fits. 1000 x 1000 takes 8,000,000 bytes, hence the subtraction in the last two cases.
    const Case cases[] = {
        {"8192 x 4096 monitor: 128 MiB held + 2 x 128 MiB", 128 * MiB, 8192, 4096, false},
        {"4096 x 4096 monitor: 64 MiB held + 2 x 64 MiB", 64 * MiB, 4096, 4096, true},
        {"exactly the budget", 256 * MiB - 8 * 1000 * 1000, 1000, 1000, true},
        {"one byte over", 256 * MiB - 8 * 1000 * 1000 + 1, 1000, 1000, false},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::CursorFitsBudget(c.held, c.width, c.height), c.fits) << c.name;

    const fw::UniqueIcon cursor = TestCursor();
    fw::ImagePtr image = BackgroundImage(40, 40);
    try {
        fw::DrawCursorIntoImage(*image, {0, 0, 40, 40}, fw::kPixelBudgetLimit, cursor.get(), 10, 10);
        ADD_FAILURE() << "no refusal";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cursor pixel budget");
    }
    // With the hotspot at 10,10 the cursor's top-left is (8, 7), so this pixel would be cursor
    // pixel (2, 3), a black one, had anything been drawn.
    EXPECT_EQ(image->PixelAt(10, 10), Background(10, 10));  // refused before anything was drawn
}

}  // namespace
