// The sizes, zoom and opacity steps and limits of pins as plain arithmetic.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "pin/pin_geometry.h"
#include "pin/pin_keys.h"
#include "pin/pin_menu.h"
#include "pin/pin_placement.h"

namespace {

SIZE Zoomed(int32_t width, bool zoomIn, int32_t imageWidth, int32_t imageHeight) {
    const std::optional<SIZE> size = fw::PinZoomedClientSize(width, zoomIn, imageWidth, imageHeight);
    EXPECT_TRUE(size.has_value()) << width << (zoomIn ? " in" : " out");
    return size.value_or(SIZE{0, 0});
}

TEST(PinZoom, TenStepsUpFrom400CompoundAndTruncate) {
    std::vector<LONG> widths;
    LONG width = 400;
    for (int i = 0; i < 10; ++i) widths.push_back(width = Zoomed(width, true, 400, 300).cx);
    EXPECT_EQ(widths, (std::vector<LONG>{440, 484, 532, 585, 643, 707, 777, 854, 939, 1032}));
}

TEST(PinZoom, StepsAreLimitedAndTheHeightFollowsTheImage) {
    struct Case {
        int32_t width;
        bool zoomIn;
        int32_t imageWidth, imageHeight;
        SIZE expected;
    };
    const Case cases[] = {
        {220, false, 220, 110, {200, 100}},   // 10 x 220 / 11 is exactly 200
        {440, false, 440, 110, {400, 100}},
        {2112, false, 2112, 1188, {1920, 1080}},
        {400, true, 400, 300, {440, 330}},
        {400, false, 400, 300, {363, 272}},
        {35, false, 100, 100, {32, 32}},      // 31.8 stops at the lower limit
        {32, false, 100, 100, {32, 32}},
        {3800, true, 100, 100, {4096, 4096}}, // 4180 stops at the upper limit
        {4096, true, 100, 100, {4096, 4096}},
        {4096, false, 100, 100, {3723, 3723}},
        {32, false, 10000, 1, {32, 1}},       // a thin strip keeps one row
        {32, true, 10, 9000, {35, 31500}},    // a tall one follows its aspect
    };
    for (const Case& c : cases) {
        const SIZE got = Zoomed(c.width, c.zoomIn, c.imageWidth, c.imageHeight);
        EXPECT_EQ(got.cx, c.expected.cx) << c.width << (c.zoomIn ? " in" : " out");
        EXPECT_EQ(got.cy, c.expected.cy) << c.width << (c.zoomIn ? " in" : " out");
    }
}

// Every width a pin can have steps by the same whole-number rule, so the
// result cannot depend on how precisely a build computes in floating point.
TEST(PinZoom, EveryWidthStepsByElevenTenthsAndTenElevenths) {
    for (int32_t width = 1; width <= 5000; ++width) {
        const int32_t in = std::clamp(11 * width / 10, fw::kPinMinClientWidth, fw::kPinMaxClientWidth);
        const int32_t out = std::clamp(10 * width / 11, fw::kPinMinClientWidth, fw::kPinMaxClientWidth);
        ASSERT_EQ(Zoomed(width, true, 1000, 1000).cx, in) << width;
        ASSERT_EQ(Zoomed(width, false, 1000, 1000).cx, out) << width;
    }
}

TEST(PinZoom, OneStepInAndOutRestoresRoundWidths) {
    for (const int32_t width : {100, 200, 400, 800, 1000, 1920}) {
        EXPECT_EQ(Zoomed(Zoomed(width, true, 1920, 1080).cx, false, 1920, 1080).cx, width);
    }
}

// The system cuts windows at its 16-bit coordinate limit: a step that would
// pass it is refused, so the picture never loses its aspect ratio.
TEST(PinZoom, AStepInPastTheWindowHeightLimitIsRefused) {
    struct Case {
        int32_t width, maxHeight;
        bool refused;
    };
    const Case cases[] = {
        {490, 32767, false},  // 539 wide -> 32340 tall
        {496, 32767, false},  // 545 -> 32700
        {496, 32700, false},  // exactly at the limit
        {496, 32699, true},
        {497, 32767, false},  // 546 -> 32760
        {498, 32767, true},   // 547 -> 32820
        {1633, 32767, true},  // 1796 -> 107760
    };
    for (const Case& c : cases) {
        const std::optional<SIZE> got = fw::PinZoomedClientSize(c.width, true, 10, 600, c.maxHeight);
        EXPECT_EQ(!got.has_value(), c.refused) << c.width << " under " << c.maxHeight;
        if (got) {
            EXPECT_EQ(got->cy, got->cx * 60);
        }
    }
    // Stepping out is never refused, however tall the pin already is.
    EXPECT_EQ(fw::PinZoomedClientSize(1796, false, 10, 600, 100)->cx, 1632);
}

// From the narrowest pin, the wheel grows a 10 x 600 picture step by step
// until the next step would pass the limit; every size keeps 1 : 60.
TEST(PinZoom, ATallPinGrowsOnlyUntilTheLimit) {
    int32_t width = fw::kPinMinClientWidth;
    int32_t height = width * 60;
    for (int step = 0; step < 45; ++step) {
        const std::optional<SIZE> next = fw::PinZoomedClientSize(width, true, 10, 600, 32767 - 39);
        if (!next) break;
        width = next->cx;
        height = next->cy;
    }
    EXPECT_EQ(height, width * 60);
    EXPECT_LE(height, 32767 - 39);
    EXPECT_GT(fw::PinZoomedClientSize(width, true, 10, 600, INT32_MAX)->cy, 32767 - 39);
}

TEST(PinOpacity, StepsOfTwentyBetween40And255) {
    std::vector<int32_t> down, up;
    int32_t opacity = 255;
    for (int i = 0; i < 13; ++i) down.push_back(opacity = fw::PinSteppedOpacity(opacity, false));
    EXPECT_EQ(down, (std::vector<int32_t>{235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 40, 40, 40}));
    for (int i = 0; i < 12; ++i) up.push_back(opacity = fw::PinSteppedOpacity(opacity, true));
    EXPECT_EQ(up, (std::vector<int32_t>{60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255, 255}));
}

TEST(PinFirstSize, ScaledIntoTheWorkAreaButNeverEnlarged) {
    struct Case {
        int32_t width, height;
        RECT work;
        SIZE expected;
    };
    const RECT fullHd = {0, 0, 1920, 1040};
    const Case cases[] = {
        {300, 200, fullHd, {300, 200}},         // small: its own size
        {1, 1, fullHd, {1, 1}},
        {1880, 940, fullHd, {1880, 940}},       // exactly the room left
        {3000, 2000, fullHd, {1410, 940}},      // the height decides: 940 / 2000
        {3840, 600, fullHd, {1880, 293}},       // the width decides: 1880 / 3840
        {1920, 1080, {100, 50, 1380, 1074}, {1240, 697}},  // work area away from the origin
        {5000, 1, fullHd, {1880, 1}},           // a sliver keeps a row
        {800, 600, {0, 0, 30, 90}, {1, 1}},     // no room at all: the smallest pin
    };
    for (const Case& c : cases) {
        const SIZE got = fw::PinFirstClientSize(c.width, c.height, c.work);
        EXPECT_EQ(got.cx, c.expected.cx) << c.width << "x" << c.height;
        EXPECT_EQ(got.cy, c.expected.cy) << c.width << "x" << c.height;
    }
}

TEST(PinPaintRect, CentredWithTheImageAspect) {
    struct Case {
        int32_t clientWidth, clientHeight, imageWidth, imageHeight;
        RECT expected;
    };
    const Case cases[] = {
        {400, 300, 400, 300, {0, 0, 400, 300}},  // 1:1 fills the client area
        {440, 330, 400, 300, {0, 0, 440, 330}},
        {400, 400, 400, 200, {0, 100, 400, 300}},
        {300, 200, 100, 100, {50, 0, 250, 200}},
        {33, 10, 1000, 1, {0, 4, 33, 5}},  // at least one row
        {0, 0, 50, 50, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const RECT got = fw::PinPaintRect(c.clientWidth, c.clientHeight, c.imageWidth, c.imageHeight);
        EXPECT_TRUE(EqualRect(&got, &c.expected))
            << c.clientWidth << "x" << c.clientHeight << ": " << got.left << "," << got.top << "," << got.right << ","
            << got.bottom;
    }
}

TEST(PinLimits, AtMostThreePinsTogetherAtMost64MiB) {
    const uint64_t mib = 1024 * 1024;
    struct Case {
        size_t count;
        uint64_t existing, added;
        bool allowed;
    };
    const Case cases[] = {
        {0, 0, 4, true},
        {2, 8, 4, true},
        {3, 12, 4, false},                  // the fourth, however small
        {0, 0, 64 * mib, true},             // exactly the limit
        {0, 0, 64 * mib + 4, false},
        {2, 40 * mib, 24 * mib, true},
        {2, 40 * mib, 24 * mib + 4, false}, // a third that brings the total over
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::PinLimitsAllow(c.count, c.existing, c.added), c.allowed) << c.count << " " << c.existing << " "
                                                                               << c.added;
    }
    EXPECT_EQ(fw::PinPixelBytes(4096, 4096), 64 * mib);
    EXPECT_EQ(fw::PinPixelBytes(65536, 65536), 16ull * 1024 * mib) << "no 32-bit overflow";
}

TEST(PinMenu, UsageHintGreyedFirstThenFourItemsInOrder) {
    const fw::UniqueMenu menu = fw::BuildPinMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu.get()), 6);
    wchar_t hint[128] = {};
    GetMenuStringW(menu.get(), 0, hint, 128, MF_BYPOSITION);
    EXPECT_STREQ(hint, L"滚轮缩放 · Ctrl+滚轮透明度 · 双击或 Esc 关闭 · Ctrl+C 复制");
    EXPECT_TRUE(GetMenuState(menu.get(), 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(GetMenuItemID(menu.get(), 0), 0u) << "choosing the hint runs nothing";
    EXPECT_TRUE(GetMenuState(menu.get(), 1, MF_BYPOSITION) & MF_SEPARATOR);
    const wchar_t* labels[] = {L"复制原像素图片", L"原像素另存为…", L"隐藏此贴图", L"关闭此贴图"};
    for (int i = 0; i < 4; ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu.get(), static_cast<UINT>(i + 2), text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, labels[i]);
        EXPECT_EQ(GetMenuItemID(menu.get(), i + 2), UINT(i + 1));
        EXPECT_FALSE(GetMenuState(menu.get(), static_cast<UINT>(i + 2), MF_BYPOSITION) & MF_GRAYED);
    }
}

TEST(PinKeys, EscClosesCtrlCCopies) {
    struct Case {
        WPARAM key;
        bool ctrl;
        fw::PinKeyAction action;
    } cases[] = {
        {VK_ESCAPE, false, fw::PinKeyAction::Close}, {VK_ESCAPE, true, fw::PinKeyAction::Close},
        {'C', true, fw::PinKeyAction::Copy},         {'C', false, fw::PinKeyAction::None},
        {'V', true, fw::PinKeyAction::None},         {VK_RETURN, false, fw::PinKeyAction::None},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::PinKeyActionFor(c.key, c.ctrl), c.action) << c.key << " " << c.ctrl;
}

fw::MonitorInfo Monitor(fw::PixelRect rect, fw::PixelRect work) {
    fw::MonitorInfo m;
    m.rect = rect;
    m.work = work;
    return m;
}

// A pin's client area lies exactly over the captured pixels when that fits;
// otherwise it is moved, then shrunk, into the work area of the monitor that
// showed most of them.
TEST(PinPlacement, OverTheCapturedPixelsHeldInTheWorkArea) {
    // The primary with a 40-pixel task bar at its bottom; a monitor left of
    // it (negative coordinates) with its task bar on top; one to its right.
    const std::vector<fw::MonitorInfo> monitors = {
        Monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}),
        Monitor({-1280, -200, 0, 824}, {-1280, -160, 0, 824}),
        Monitor({1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}),
    };
    const fw::PinFrameInsets frame{8, 31, 8, 8};
    struct Case {
        const char* what;
        fw::PixelRect target;
        fw::PixelRect work;
        fw::PixelRect window;
    } cases[] = {
        {"fits: the client over the pixels", {400, 300, 800, 600}, {0, 0, 1920, 1040}, {392, 269, 808, 608}},
        {"at the top edge the caption would leave: moved down", {400, 0, 800, 300}, {0, 0, 1920, 1040},
         {392, 0, 808, 339}},
        {"over the task bar: moved up", {400, 900, 800, 1080}, {0, 0, 1920, 1040}, {392, 821, 808, 1040}},
        {"on the monitor left of the primary", {-1000, 0, -600, 300}, {-1280, -160, 0, 824},
         {-1008, -31, -592, 308}},
        {"its top under that monitor's task bar", {-1000, -200, -600, 100}, {-1280, -160, 0, 824},
         {-1008, -160, -592, 179}},
        {"across the seam, mostly on the right monitor", {1800, 100, 2400, 400}, {1920, 0, 3200, 1024},
         {1920, 69, 2536, 408}},
        {"across the seam, mostly on the primary", {1500, 100, 2000, 400}, {0, 0, 1920, 1040},
         {1404, 69, 1920, 408}},
        {"on no monitor: the primary", {5000, 5000, 5100, 5100}, {0, 0, 1920, 1040}, {1804, 901, 1920, 1040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fw::PixelRect work = fw::PinWorkArea(c.target, monitors);
        EXPECT_EQ(work, c.work);
        const fw::PixelRect window =
            fw::PinWindowRect(c.target, int32_t(c.target.Width()), int32_t(c.target.Height()), work, frame);
        EXPECT_EQ(window, c.window);
    }
}

TEST(PinPlacement, TooLargeForTheWorkAreaIsShrunkAsAPinWithoutAPlace) {
    const fw::PinFrameInsets frame{8, 31, 8, 8};
    const fw::PixelRect work{0, 0, 1920, 1040};
    // The whole monitor: shrunk to leave room, kept at the monitor's corner.
    const fw::PixelRect whole = fw::PinWindowRect({0, 0, 1920, 1080}, 1920, 1080, work, frame);
    const SIZE shrunk = fw::PinFirstClientSize(1920, 1080, RECT{0, 0, 1920, 1040});
    EXPECT_EQ(whole, (fw::PixelRect{0, 0, shrunk.cx + 16, shrunk.cy + 39}));
    EXPECT_LE(whole.right, 1920);
    EXPECT_LE(whole.bottom, 1040);
    // Taller only, starting lower right: moved to fit, at its shrunk size.
    const fw::PixelRect tall = fw::PinWindowRect({1700, 50, 1900, 1070}, 200, 1020, work, frame);
    EXPECT_LE(tall.bottom, 1040);
    EXPECT_LE(tall.right, 1920);
    EXPECT_GE(tall.top, 0);
    const SIZE tallClient = fw::PinFirstClientSize(200, 1020, RECT{0, 0, 1920, 1040});
    EXPECT_EQ(tall.right - tall.left, tallClient.cx + 16);
    EXPECT_EQ(tall.bottom - tall.top, tallClient.cy + 39);
    EXPECT_EQ(tall.left, 1700 - 8) << "only as far as needed";
    // No more pixels than the image: a picture shown larger in the editor keeps the shown size.
    const fw::PixelRect shown = fw::PinWindowRect({100, 100, 500, 300}, 200, 100, work, frame);
    EXPECT_EQ(shown, (fw::PixelRect{92, 69, 508, 308}));
}

}  // namespace
