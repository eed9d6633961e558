// The overlay at 96, 144 and 192 DPI (and 120 between): its sizes as data,
// where the hint bar, panel and magnifier go, and whether the texts really
// fit their boxes in the font the overlay draws them with.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/unique_handle.h"
#include "capture/coordinate_text.h"
#include "overlay/overlay_keys.h"
#include "overlay/overlay_layout.h"
#include "overlay/overlay_toolbar.h"
#include "overlay_test_layouts.h"
#include "ui/dpi_math.h"

namespace {

using fw::PixelPoint;
using fw::PixelRect;
using overlay_test::Text;

// The magnifier and panel height are built from parts already scaled, not scaled themselves. At
// 120 DPI the zoom is 12, so the magnifier is 13 * 12 = 156 and the panel 156 + 2 * 35 = 226;
// scaling 130 directly would give 162, which is no whole number of zoomed pixels. Fractions are
// dropped: the hint bar's 34 * 120 / 96 = 42.5 becomes 42.
TEST(OverlayDpiLayout, SizesScaleFromThe96DpiOnes) {
    struct Case {
        int32_t dpi;
        int32_t button, toolbarHeight, gap, hint, panelWidth, line, zoom, magnifier, panelHeight, indent;
    } cases[] = {
        {96, 72, 32, 10, 34, 300, 28, 10, 130, 186, 8},   // exactly as before
        {72, 72, 32, 10, 34, 300, 28, 10, 130, 186, 8},   // never smaller than at 96
        {120, 90, 40, 12, 42, 375, 35, 12, 156, 226, 10},
        {144, 108, 48, 15, 51, 450, 42, 15, 195, 279, 12},
        {168, 126, 56, 17, 59, 525, 49, 17, 221, 319, 14},  // 10 * 168 / 96 = 17.5: down, as the edge tolerance
        {192, 144, 64, 20, 68, 600, 56, 20, 260, 372, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const fw::OverlayMetrics k = fw::OverlayMetricsFor(c.dpi);
        EXPECT_EQ(k.buttonWidth, c.button);
        EXPECT_EQ(k.toolbarHeight, c.toolbarHeight);
        EXPECT_EQ(k.toolbarGap, c.gap);
        EXPECT_EQ(k.hintHeight, c.hint);
        EXPECT_EQ(k.panelWidth, c.panelWidth);
        EXPECT_EQ(k.lineHeight, c.line);
        EXPECT_EQ(k.zoom, c.zoom);
        EXPECT_EQ(k.MagnifierSize(), c.magnifier);
        EXPECT_EQ(k.PanelHeight(), c.panelHeight);
        EXPECT_EQ(k.textIndent, c.indent);
    }
}

// The toolbar's right edge meets the selection's unless that would push it off the left of the
// monitor. At 144 DPI eleven 108-pixel buttons take 1188, so it starts at 1500 - 1188 = 312. A
// selection ending at 1017 leaves just enough room, 1017 + 15 + 48 = 1080; one pixel lower and the
// toolbar goes above, at 300 - 15 - 48 = 237.
TEST(OverlayDpiLayout, ToolbarOnOneMonitorAtEachDpi) {
    struct Case {
        int32_t dpi;
        PixelRect selection;
        PixelRect expected;
    } cases[] = {
        {96, {500, 300, 1500, 700}, {708, 710, 1500, 742}},
        {144, {500, 300, 1500, 700}, {312, 715, 1500, 763}},
        // Eleven 144-pixel buttons are wider than what lies left of x=1500.
        {192, {500, 300, 1500, 700}, {0, 720, 1584, 784}},
        // Near the bottom: 15 + 48 - 1 = 62 pixels are needed below at 144 DPI.
        {144, {500, 300, 1500, 1017}, {312, 1032, 1500, 1080}},
        {144, {500, 300, 1500, 1018}, {312, 237, 1500, 285}},
        // Narrow selection near the left edge: the wider toolbar starts at the edge.
        {192, {10, 300, 200, 700}, {0, 720, 1584, 784}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const fw::DisplaySnapshot one = overlay_test::Layout({{{0, 0, 1920, 1080}, c.dpi}});
        EXPECT_EQ(Text(fw::OverlayToolbarRect(c.selection, one, false)), Text(c.expected));
    }
}

// The offset from the cursor, 24 right and 30 down at 96 DPI, scales with the rest: 36 and 45 at
// 144. Once flipped, the panel ends 16 scaled pixels above the cursor, so 749 - 279 - 24 = 446.
TEST(OverlayDpiLayout, PanelAtEachDpiStaysBelowRightAndFlipsNearTheBottom) {
    const PixelRect m{0, 0, 1920, 1080};
    struct Case {
        int32_t dpi;
        PixelPoint cursor;
        PixelPoint expected;
    } cases[] = {
        {96, {100, 100}, {124, 130}},
        {144, {100, 100}, {136, 145}},
        {192, {100, 100}, {148, 160}},
        {144, {1800, 100}, {1470, 145}},  // held 450 from the right edge
        // 45 + 279 + 7 = 331 pixels below the cursor are needed at 144 DPI.
        {144, {500, 748}, {536, 793}},
        {144, {500, 749}, {536, 446}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(Text(fw::InfoPanelOrigin(m, c.cursor, c.dpi)), Text(c.expected));
    }
    // Flipped on a short monitor, but never up over the hint bar: 24 + 68 + 12 below the top at 192 DPI.
    EXPECT_EQ(Text(fw::InfoPanelOrigin({0, 0, 800, 500}, {10, 300}, 192)), Text(PixelPoint{58, 104}));
    // The magnifier's cross-hair follows the zoom.
    EXPECT_EQ(Text(fw::MagnifierSource(m, {500, 500}, 15).cross), Text(PixelPoint{90, 90}));
    // In the monitor's corner the source square cannot move further out, so the cross goes to its
    // first pixel and the offset is 0 whatever the zoom.
    EXPECT_EQ(Text(fw::MagnifierSource(m, {0, 0}, 20).cross), Text(PixelPoint{0, 0}));
}

// The band is the bar with a margin above and below it: 12 + 34 + 12 = 58 at 96 DPI and 18 + 51 +
// 18 = 87 at 144. Its end is exclusive, so a selection or pointer starting at 58 leaves the bar at
// the top while 57 moves it down. A selection counts only where it overlaps the band on this
// monitor, which is why one beside it, at x -500 to -100, changes nothing.
TEST(OverlayDpiLayout, HintBarMovesToTheBottomWhenSomethingIsUnderIt) {
    const PixelRect m{0, 0, 1920, 1080};
    const PixelRect negative{-1280, -200, 0, 824};
    const PixelRect top96{12, 12, 1908, 46};
    const PixelRect bottom96{12, 1034, 1908, 1068};
    struct Case {
        const char* what;
        PixelRect monitor;
        int32_t dpi;
        PixelRect selection;
        PixelPoint cursor;
        PixelRect expected;
    } cases[] = {
        {"nothing near the top", m, 96, {}, {500, 500}, top96},
        {"a selection lower down", m, 96, {100, 58, 500, 500}, {500, 500}, top96},
        {"a selection reaching into the band", m, 96, {100, 57, 500, 500}, {500, 500}, bottom96},
        {"a selection over the whole monitor", m, 96, {0, 0, 1920, 1080}, {500, 500}, bottom96},
        {"the pointer in the band", m, 96, {}, {900, 57}, bottom96},
        {"the pointer just below it", m, 96, {}, {900, 58}, top96},
        {"at 144 DPI the band is 87 high", m, 144, {}, {900, 86}, {18, 1011, 1902, 1062}},
        {"at 144 DPI below the band", m, 144, {}, {900, 87}, {18, 18, 1902, 69}},
        {"a selection on another monitor", m, 96, {-500, 0, -100, 300}, {500, 500}, top96},
        {"negative monitor, pointer at its top", negative, 96, {}, {-600, -190}, {-1268, 778, -12, 812}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(fw::HintBarRect(c.monitor, c.dpi, c.selection, c.cursor)), Text(c.expected));
    }
}

// The press position tells the drags apart. HitNone while dragging means a new selection is being
// drawn, and an edge or corner means one is being resized; both need exact aim. HitInside moves
// the selection whole, and there the magnifier is hidden, as it is once a finished selection
// rests.
TEST(OverlayDpiLayout, MagnifierOnlyWhileAiming) {
    struct Case {
        const char* what;
        PixelRect selection;
        bool dragging;
        fw::HitCode pressHit;
        bool shown;
    } cases[] = {
        {"waiting", {}, false, fw::HitNone, true},
        {"drawing", {10, 10, 200, 200}, true, fw::HitNone, true},
        {"dragging an edge", {10, 10, 200, 200}, true, fw::HitRight, true},
        {"dragging a corner", {10, 10, 200, 200}, true, fw::HitTopLeft, true},
        {"a finished selection", {10, 10, 200, 200}, false, fw::HitNone, false},
        {"moving it whole", {10, 10, 200, 200}, true, fw::HitInside, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state for each case, so that only the three fields set here can decide the
        // answer.
        fw::SelectionState state;
        state.selection = c.selection;
        state.dragging = c.dragging;
        state.pressHit = c.pressHit;
        EXPECT_EQ(fw::MagnifierShown(state), c.shown);
    }
}

// The expected flag is true for a dark border, which goes with light content. The two greys fix
// the limit: 128 still counts as light, 127 no longer does. Yellow and dark blue show that the
// channels are judged together, since both have channels at zero.
TEST(OverlayDpiLayout, MagnifierBorderContrastsWithItsContent) {
    struct Case {
        const char* what;
        uint8_t blue, green, red;
        bool dark;
    } cases[] = {
        {"white", 255, 255, 255, true},  {"black", 0, 0, 0, false},       {"yellow", 0, 255, 255, true},
        {"dark blue", 128, 0, 0, false}, {"mid grey", 128, 128, 128, true}, {"just darker", 127, 127, 127, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bits(20 * 20 * 4);
        // Four bytes a pixel in the order blue, green, red; the fourth byte stays 0 here, so the
        // result must not depend on it.
        for (size_t i = 0; i < bits.size(); i += 4) {
            bits[i] = c.blue;
            bits[i + 1] = c.green;
            bits[i + 2] = c.red;
        }
        EXPECT_EQ(fw::MagnifierBorderDark(bits.data(), 20 * 4, {3, 3, 16, 16}), c.dark);
    }
    // Only the enlarged square counts: white around a black square.
    std::vector<uint8_t> bits(20 * 20 * 4, 255);
    // The black square is the 13 by 13 pixels of the rectangle passed below, 169 of the bitmap's
    // 400. An average over the whole bitmap would be about 147, light enough for a dark border, so
    // the check fails if the white surroundings are counted. Only three bytes are cleared per
    // pixel; the fourth stays 255.
    for (int y = 3; y < 16; ++y) {
        for (int x = 3; x < 16; ++x) std::fill_n(bits.begin() + (y * 20 + x) * 4, 3, uint8_t(0));
    }
    EXPECT_FALSE(fw::MagnifierBorderDark(bits.data(), 20 * 4, {3, 3, 16, 16}));
}

// These boxes are checked by their bounds rather than by exact values, because the key panel's
// height depends on how many lines the key help has. The test thus keeps working when a key is
// added, and fails if the panel then no longer fits a 1080-pixel monitor at 192 DPI.
TEST(OverlayDpiLayout, KeyPanelAndColourNoteStayOnTheMonitor) {
    const PixelRect m{0, 0, 1920, 1080};
    // One row more than the help has lines, so that the height is tested for the full list and not
    // just for a sample.
    const int32_t rows = static_cast<int32_t>(fw::OverlayKeyHelp().size()) + 1;
    for (const int32_t dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        const PixelRect panel = fw::KeyPanelRect(m, dpi, rows);
        EXPECT_GE(panel.left, 0);
        EXPECT_GE(panel.top, 0);
        EXPECT_LE(panel.right, 1920);
        // Left plus right equals the monitor's width when the panel is centred. One pixel of
        // difference is allowed because an odd remainder cannot be split evenly.
        EXPECT_LE(panel.bottom, 1080);
        // Centred.
        EXPECT_LE(std::abs((panel.left + panel.right) - 1920), 1);
        // The pointer is on the last pixel of the top right corner, where the note would stick out
        // both to the right and above. It has to be pushed back on both axes at once.
        const PixelRect corner = fw::ColourNoteRect(m, dpi, {1919, 0});
        EXPECT_EQ(corner.right, 1920);
        EXPECT_EQ(corner.top, 0);
    }
    // Beside the pointer, above right of it where the panel is not.
    EXPECT_EQ(Text(fw::ColourNoteRect(m, 96, {500, 500})), Text(PixelRect{524, 456, 694, 484}));
    // A monitor smaller than the key panel: it starts at the monitor's corner.
    EXPECT_EQ(fw::KeyPanelRect({-800, 0, -300, 300}, 96, rows).left, -800);
}

// The fault behind this: boxes at their 96-DPI size while the text grew
// with the font, so that the size label was cut. Measured in the overlay's
// own font at each DPI, every text fits its box.
TEST(OverlayDpiLayout, TextsFitTheirBoxesInTheMonitorsFont) {
    // Text is measured through a real device context, so the result depends on the fonts installed
    // on the machine running the test.
    fw::ScopedScreenDc screen;
    ASSERT_TRUE(screen);
    for (const int32_t dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        // A new font for each DPI, since its height is fixed when it is created. If the named face
        // is not installed, GDI picks another one and the widths measured are those of that face.
        fw::UniqueGdiObject font(CreateFontW(fw::UiFontHeight(dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
        ASSERT_TRUE(font);
        // Declared after the font and so destroyed before it: a font must not be deleted while it
        // is still selected into a device context.
        fw::ScopedSelect use(screen.get(), font.get());
        // Returns the whole extent in spite of its name; the checks use cx for the width and cy
        // for the height.
        const auto width = [&](const std::wstring& text) {
            SIZE size = {};
            GetTextExtentPoint32W(screen.get(), text.c_str(), static_cast<int>(text.size()), &size);
            return size;
        };
        const fw::OverlayMetrics k = fw::OverlayMetricsFor(dpi);
        // Signs and four-digit numbers make the coordinates long, so that the line is tried near
        // its widest and not with a short sample.
        const std::wstring status = fw::CoordinateText({-1280, -200, 3840, 2160}) + L" · 吸附开";
        EXPECT_LE(width(status).cx + k.textIndent, k.panelWidth) << "status line";
        EXPECT_LE(width(L"#FFFFFF · RGB(255,255,255)").cx + k.textIndent, k.panelWidth) << "colour line";
        EXPECT_LE(width(status).cy, k.lineHeight);
        for (const bool fixed : {false, true}) {
            for (const fw::ToolbarButton& button : fw::ToolbarButtons(fixed)) {
                // The last pixel of a column is the gap to the next button, so the label has one
                // pixel less than the column's width.
                EXPECT_LE(width(button.label).cx + k.textIndent, k.buttonWidth - 1) << "button";
                EXPECT_LE(width(button.label).cy, k.toolbarHeight);
            }
        }
        const std::wstring hint =
            L"拖动框选 · 双击全屏 · Space 选窗口 · Enter 保存 · Ctrl+S 另存为 · Esc 取消 · F1 键位";
        // The bar spans the monitor less a margin on either side. Text and margins grow with the
        // DPI but the monitor stays 1920 wide, so the 192 DPI round is the tightest.
        EXPECT_LE(width(hint).cx + k.textIndent, 1920 - 2 * k.margin) << "hint bar on a 1920-pixel monitor";
        EXPECT_LE(width(hint).cy, k.hintHeight);
        const PixelRect colourNote = fw::ColourNoteRect({0, 0, 1920, 1080}, dpi, {500, 500});
        EXPECT_LE(width(L"已复制 RGB(255,255,255)").cx + k.textIndent, colourNote.right - colourNote.left);
        const int32_t keyColumn = fw::KeyPanelKeyColumn(dpi);
        const int32_t pad = fw::ScaleOverlayValue(12, dpi);
        // The large monitor keeps the panel from being limited by the screen. Only its width is
        // read below.
        const PixelRect keys = fw::KeyPanelRect({0, 0, 3840, 2160}, dpi, 2);
        for (const fw::OverlayKeyHelpLine& line : fw::OverlayKeyHelp()) {
            EXPECT_LE(width(line.keys).cx + pad, keyColumn) << "key column";
            // The action starts where the key column ends and needs its own padding on the right,
            // so a longer action text can require a wider panel even when the key column still
            // fits.
            EXPECT_LE(keyColumn + width(line.action).cx + pad, keys.right - keys.left) << "action column";
        }
    }
}

}  // namespace
