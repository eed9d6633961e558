// What the overlay draws, read back from the screen while it is up.
#include <gtest/gtest.h>

#include <utility>
#include <windows.h>

#include <cstdio>

#include "app/unique_handle.h"
#include "capture/display_snapshot.h"
#include "capture/screen_capture.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "settings_driving.h"

namespace {

using fwtest::FernwickInstance;

uint32_t Rgb(int r, int g, int b) { return fwtest::kBlack | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

uint32_t Dimmed(uint32_t pixel) {
    auto dim = [](uint32_t v) { return v * 45 / 100; };
    return fwtest::kBlack | dim((pixel >> 16) & 0xFF) << 16 | dim((pixel >> 8) & 0xFF) << 8 | dim(pixel & 0xFF);
}

using fwtest::ReadScreen;

uint32_t ScreenPixel(int x, int y) { return ReadScreen({x, y, x + 1, y + 1})->PixelAt(0, 0); }

// The colour line as the program must draw it: a dark box with the text 8
// pixels in, in the UI font, drawn here the same way for comparison.
fw::ImagePtr ReferenceColourLine(const std::wstring& text) {
    fw::DibSurface surface;
    surface.create(300, 28);
    fw::UniqueGdiObject brush(CreateSolidBrush(RGB(27, 34, 43)));
    RECT box = {0, 0, 300, 28};
    FillRect(surface.dc(), &box, static_cast<HBRUSH>(brush.get()));
    fw::UniqueGdiObject font(CreateFontW(-MulDiv(9, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                         DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
    fw::ScopedSelect useFont(surface.dc(), font.get());
    SetBkMode(surface.dc(), TRANSPARENT);
    SetTextColor(surface.dc(), RGB(244, 247, 250));
    box.left += 8;
    DrawTextW(surface.dc(), text.c_str(), static_cast<int>(text.size()), &box,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    GdiFlush();
    fw::ImagePtr image = fw::CreateImage(300, 28);
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 300; ++x) {
            const uint8_t* p = surface.bits() + (size_t(y) * 300 + size_t(x)) * 4;
            uint8_t* q = image->Row(y) + size_t(x) * 4;
            q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
        }
    }
    return image;
}

TEST(OverlayPaintingE2E, DimmedBackgroundBrightSelectionFramePanelAndMagnifier) {
    const fwtest::PatternWindow pattern(200, 150, 900, 600);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    // Over the pattern, outside the selection made below. The pointer is
    // moved until the overlay shows it there: a single move made as the
    // overlay opens may reach the window that was under the pointer before.
    const POINT cursor = {700, 300};
    // The X pointer goes there first, so that no X event the overlay's
    // windows cause puts Wine's pointer back where the X one was.
    fwtest::MoveXPointer(cursor.x, cursor.y);
    ASSERT_TRUE(fwtest::WaitFor([&] {
        POINT at = {};
        return GetCursorPos(&at) && at.x == cursor.x && at.y == cursor.y;
    }));
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id(), cursor.x, cursor.y));
    // Let the last move's repaint land.
    ASSERT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(cursor.x + 24 + 65, cursor.y + 30 + 40) == Rgb(255, 70, 70); }));

    // While nothing is selected the panel below right of the cursor has the
    // magnifier 28 pixels down: the 13 x 13 pixels around the cursor ten
    // times enlarged, framed by one pixel that contrasts with them.
    const int px = cursor.x + 24, py = cursor.y + 30;
    uint64_t brightness = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            const uint32_t p = pattern.ExpectedAt(cursor.x - 6 + x, cursor.y - 6 + y);
            brightness += ((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114;
        }
    }
    const uint32_t border = brightness >= uint64_t(128) * 1000 * 169 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    // The wrong pixels inside the magnifier and on its frame. The panel may
    // first show a pointer position passed on the way: the last one is waited for.
    const auto magnifierWrong = [&] {
        const fw::ImagePtr magnifier = ReadScreen({px - 1, py + 27, px + 131, py + 159});
        std::pair<size_t, size_t> wrong = {0, 0};
        for (int y = 0; y < 130; ++y) {
            for (int x = 0; x < 130; ++x) {
                const uint32_t expected = x == 65 || y == 65 ? Rgb(255, 70, 70)  // the cross-hair
                                                             : pattern.ExpectedAt(cursor.x - 6 + x / 10, cursor.y - 6 + y / 10);
                wrong.first += magnifier->PixelAt(x + 1, y + 1) != expected;
            }
        }
        for (int i = 0; i < 132; ++i) {
            wrong.second += magnifier->PixelAt(i, 0) != border;
            wrong.second += magnifier->PixelAt(i, 131) != border;
            wrong.second += magnifier->PixelAt(0, i) != border;
            wrong.second += magnifier->PixelAt(131, i) != border;
        }
        return wrong;
    };
    fwtest::WaitFor([&] { return magnifierWrong() == std::pair<size_t, size_t>(0, 0); });
    const auto [wrong, borderWrong] = magnifierWrong();
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(borderWrong, 0u);

    // The colour line names the frozen, undimmed pixel under the cursor.
    const uint32_t under = pattern.ExpectedAt(cursor.x, cursor.y);
    wchar_t text[64];
    swprintf(text, 64, L"#%02X%02X%02X · RGB(%u,%u,%u)", (under >> 16) & 0xFF, (under >> 8) & 0xFF, under & 0xFF,
             (under >> 16) & 0xFF, (under >> 8) & 0xFF, under & 0xFF);
    fwtest::SaveScreenshotIfAsked(L"overlay_waiting");
    // Its first row carries the magnifier's frame.
    // The line may land a moment after the magnifier: it is waited for.
    const auto lineMismatches = [&] {
        const fw::ImagePtr line = ReadScreen({px, py + 159, px + 300, py + 186});
        return fwtest::Mismatches(*line, {0, 0, 300, 27}, [&](int x, int y) {
            static const fw::ImagePtr reference = ReferenceColourLine(text);
            return reference->PixelAt(x, y + 1);
        });
    };
    fwtest::WaitFor([&] { return lineMismatches() == 0; });
    EXPECT_EQ(lineMismatches(), 0u);

    fwtest::DragOnOverlay(300, 250, 500, 400);
    fwtest::MoveMouse(cursor.x, cursor.y);
    // Inside the selection the original pixels show once the overlay painted;
    // over a finished selection the magnifier is gone, the status line stays.
    ASSERT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(400, 320) == pattern.ExpectedAt(400, 320); }));
    ASSERT_TRUE(fwtest::WaitFor([&] {
        return ScreenPixel(px + 65, py + 28 + 40) == Dimmed(pattern.ExpectedAt(px + 65, py + 28 + 40));
    }));

    struct Probe {
        const char* what;
        int x, y;
        uint32_t expected;
    };
    const Probe probes[] = {
        {"dimmed, left of the selection", 250, 200, Dimmed(pattern.ExpectedAt(250, 200))},
        {"dimmed, below the toolbar", 900, 700, Dimmed(pattern.ExpectedAt(900, 700))},
        {"dimmed desktop outside the pattern", 1500, 900, Dimmed(ScreenPixel(1500, 900) | fwtest::kBlack)},
        {"original inside the selection", 350, 300, pattern.ExpectedAt(350, 300)},
        {"handle at the top-left corner", 300, 250, Rgb(48, 194, 255)},
        {"handle at the bottom edge's middle", 400, 399, Rgb(48, 194, 255)},
        {"frame on the left edge", 300, 320, Rgb(48, 194, 255)},
        // 792 pixels of toolbar do not fit left of x=500: it starts at the monitor's edge.
        {"first toolbar button", 3, 400 + 10 + 3, Rgb(0, 105, 161)},
        {"second toolbar button", 72 + 3, 400 + 10 + 3, Rgb(27, 34, 43)},
        {"status line stays", px + 3, py + 3, Rgb(27, 34, 43)},
        {"no magnifier", px + 20, py + 28 + 20, Dimmed(pattern.ExpectedAt(px + 20, py + 28 + 20))},
        {"no colour line", px + 250, py + 170, Dimmed(pattern.ExpectedAt(px + 250, py + 170))},
    };
    for (const Probe& p : probes) EXPECT_EQ(ScreenPixel(p.x, p.y), p.expected) << p.what;

    // Dragging an edge brings it back for aiming.
    fwtest::MoveMouse(499, 320);
    fwtest::LeftDown();
    fwtest::MoveMouse(560, 330);
    EXPECT_TRUE(fwtest::WaitFor([&] { return ScreenPixel(560 + 24 + 65, 330 + 30 + 40) == Rgb(255, 70, 70); }));
    fwtest::LeftUp();
}

}  // namespace
