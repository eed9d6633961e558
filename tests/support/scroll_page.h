#pragma once
// A tall known page shown through a window that scrolls a fixed number of
// rows per wheel notch: a fixed header and footer, a periodic stretch, a
// blank stretch and a small blinking block. Kinds of it add a scroll-bar
// band, a start that repeats, a blank stretch taller than the window, or
// paint newly shown rows late. Header-only so that the helper process draws
// what the tests expect.
#include <cstdint>

namespace fwtest {

enum class PageKind : int {
    Plain,
    ScrollBar,       // a scroll bar over the window's right edge, its thumb following the offset
    RepeatingStart,  // the first rows repeat with a period smaller than the window
    TallBlank,       // a blank stretch over two windows tall
    LatePainter,     // the window moves its old pixels at once and paints the new rows later
};

struct ScrollPage {
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;  // the window, header and footer included
    static constexpr int kHeader = 40;
    static constexpr int kFooter = 30;
    static constexpr int kBand = kHeight - kHeader - kFooter;
    static constexpr int kRows = 3000;  // content rows: ten windows' worth
    static constexpr int kRowsPerNotch = 45;
    static constexpr int kLastOffset = kRows - kBand;
    static constexpr int kPeriodicFrom = 900, kPeriodicTo = 1500, kPeriod = 16;
    static constexpr int kBlankFrom = 2000, kBlankTo = 2100;
    static constexpr int kBlinkTop = 600, kBlinkRows = 3, kBlinkLeft = 20, kBlinkRight = 60;
    static constexpr int kScrollBarWidth = 17, kThumbRows = 40;
    static constexpr int kRepeatRows = 600, kRepeatPeriod = 150;
    static constexpr int kTallBlankFrom = 2000, kTallBlankTo = 2700;
    static constexpr int kLatePaintMs = 150;

    static uint32_t Mix(uint32_t a, uint32_t b) {
        uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 13;
        return h & 0xFFFFFFu;
    }
    // 0x00RRGGBB of content row `row`, column x.
    static uint32_t ContentColor(int row, int x, bool blinkOn, PageKind kind = PageKind::Plain) {
        if (blinkOn && row >= kBlinkTop && row < kBlinkTop + kBlinkRows && x >= kBlinkLeft && x < kBlinkRight) {
            return 0xFF00FF;
        }
        if (row >= kBlankFrom && row < kBlankTo) return 0xF8F8F8;
        if (kind == PageKind::TallBlank && row >= kTallBlankFrom && row < kTallBlankTo) return 0xF8F8F8;
        if (kind == PageKind::RepeatingStart && row < kRepeatRows) {
            return Mix(0x400000u + uint32_t(row % kRepeatPeriod), uint32_t(x / 8));
        }
        const uint32_t seed = row >= kPeriodicFrom && row < kPeriodicTo
                                  ? 0x100000u + uint32_t((row - kPeriodicFrom) % kPeriod)
                                  : uint32_t(row);
        return Mix(seed, uint32_t(x / 8));
    }
    static uint32_t HeaderColor(int y, int x) { return Mix(0x200000u + uint32_t(y / 4), uint32_t(x / 50)) | 0x800000; }
    static uint32_t FooterColor(int y, int x) { return Mix(0x300000u + uint32_t(y / 5), uint32_t(x / 40)) & 0x7F7F7F; }

    // Columns that show a scroll bar in this kind: what a picture holds
    // there depends on the read each row was taken from.
    static bool InScrollBar(int x, PageKind kind) {
        return kind == PageKind::ScrollBar && x >= kWidth - kScrollBarWidth;
    }

    // The window's pixel at client (x, y) with the page scrolled by offset rows.
    static uint32_t ViewColor(int offset, int x, int y, bool blinkOn, PageKind kind = PageKind::Plain) {
        if (InScrollBar(x, kind)) {
            const int thumbTop = offset * (kHeight - kThumbRows) / kLastOffset;
            return y >= thumbTop && y < thumbTop + kThumbRows ? 0x707070 : 0xE8E8E8;
        }
        if (y < kHeader) return HeaderColor(y, x);
        if (y >= kHeight - kFooter) return FooterColor(y - (kHeight - kFooter), x);
        return ContentColor(offset + y - kHeader, x, blinkOn, kind);
    }
    // The whole page as one picture: header, every content row, footer.
    static constexpr int kStitchedHeight = kHeader + kRows + kFooter;
    static uint32_t StitchedColor(int x, int y, bool blinkOn, PageKind kind = PageKind::Plain) {
        if (y < kHeader) return HeaderColor(y, x);
        if (y >= kHeader + kRows) return FooterColor(y - kHeader - kRows, x);
        return ContentColor(y - kHeader, x, blinkOn, kind);
    }
    static bool InBlink(int x, int y) {
        const int row = y - kHeader;
        return row >= kBlinkTop && row < kBlinkTop + kBlinkRows && x >= kBlinkLeft && x < kBlinkRight;
    }
};

}  // namespace fwtest
