// Layout arithmetic for DPIs and monitors this machine does not have.
#include <gtest/gtest.h>

#include "ui/dpi_math.h"

namespace {

TEST(DpiMath, DesignValuesScaleRoundedToNearest) {
    struct Case {
        int value, dpi, expected;
    };
    // The result is value * dpi / 96, with halves rounded away from zero: 22 * 144 / 96 is 33.
    const Case cases[] = {
        {22, 96, 22}, {22, 144, 33}, {22, 120, 28} /* 27.5 rounds up */, {9, 120, 11} /* 11.25 */,
        {600, 192, 1200}, {-3, 144, -5} /* -4.5 rounds away from zero */, {0, 144, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::ScaleDesignValue(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
    }
}

TEST(DpiMath, LayoutDpiIsClampedAndTheFontFollowsIt) {
    // DPIs are held between 48 and 768, and the font is 12 pixels high at 96 DPI, so 1000 becomes
    // 768 and gives 96. The height is negative because Windows then takes it as character height
    // instead of cell height.
    const int cases[][3] = {  // requested, laid out for, font height
        {1000, 768, -96}, {30, 48, -6}, {0, 48, -6}, {96, 96, -12}, {144, 144, -18}, {120, 120, -15}};
    for (const auto& c : cases) {
        const int dpi = fw::ClampLayoutDpi(c[0]);
        EXPECT_EQ(dpi, c[1]) << c[0];
        EXPECT_EQ(fw::UiFontHeight(dpi), c[2]) << c[0];
    }
}

TEST(DpiMath, WindowDpiFallsBackFromWindowToMonitorToSystem) {
    struct Case {
        const char* name;
        int perWindow, monitor, system, expected;
    };
    // The first positive answer wins, in the order window, monitor, system; zero and negative
    // values both count as no answer.
    const Case cases[] = {
        {"per-window query answers", 144, 120, 96, 144},
        {"no per-window query, monitor known", 0, 120, 96, 120},
        {"neither query available", 0, 0, 120, 120},
        {"negative answers are no answers", -1, -5, 96, 96},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::ChooseWindowDpi(c.perWindow, c.monitor, c.system), c.expected) << c.name;
    }
}

TEST(DpiMath, WindowRectKeepsItsCornerAndScalesItsSize) {
    // The new DPI comes before the old one. The width 600 * 144 / 96 gives 900 and the height 470
    // gives 705; the second call swaps the two DPIs and returns to the original size.
    const RECT r = fw::ScaleWindowRect({100, 50, 700, 520}, 144, 96);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 900);
    EXPECT_EQ(r.bottom - r.top, 705);
    const RECT back = fw::ScaleWindowRect(r, 96, 144);
    EXPECT_EQ(back.right - back.left, 600);
    EXPECT_EQ(back.bottom - back.top, 470);
}

TEST(DpiMath, RectIsFittedIntoTheWorkArea) {
    struct Case {
        const char* name;
        RECT rect, work, expected;
    };
    const RECT work = {0, 0, 1920, 1040};
    // The rectangle is moved first and cut only if it is larger than the area. The second case
    // sticks out by 180 to the right and 260 below, so it moves by that much and stays 600 x 500;
    // the fourth is 2510 x 1510 and shrinks to the area.
    const Case cases[] = {
        {"inside stays", {100, 100, 700, 600}, work, {100, 100, 700, 600}},
        {"hanging off the right and bottom", {1500, 800, 2100, 1300}, work, {1320, 540, 1920, 1040}},
        {"left of the area", {-300, 10, 300, 510}, work, {0, 10, 600, 510}},
        {"larger than the area", {-10, -10, 2500, 1500}, work, {0, 0, 1920, 1040}},
        {"second monitor with a negative origin", {-2000, -100, -1400, 400}, {-1280, 0, 0, 984},
         {-1280, 0, -680, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = fw::FitRectIntoWorkArea(c.rect, c.work);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

}  // namespace
