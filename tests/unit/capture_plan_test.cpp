/*
 * Checks the sums done before a capture takes any memory: PlanCapture clips each monitor to the
 * requested rectangle, and PlanCompose weighs the captured areas and the composed image against
 * the pixel limit. Both refuse by throwing std::runtime_error, whose text ReasonOf turns into a
 * string for the case tables, with "" standing for acceptance. The monitors are made-up
 * rectangles, so the results do not depend on the real displays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture/capture_plan.h"
#include "capture/pixel_budget.h"

namespace {

using fw::PixelRect;

fw::MonitorInfo Monitor(PixelRect rect) {
    fw::MonitorInfo m;
    m.rect = rect;
    m.work = rect;
    m.deviceName = L"\\\\.\\DISPLAY1";
    return m;
}

// Only std::runtime_error is turned into text. Another exception type, such as std::bad_alloc,
// passes through and fails the test by itself.
std::string ReasonOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Right and bottom are exclusive, so the two monitors touch at column 1920 without sharing it. The
// right one is 56 rows shorter, which leaves a corner that no monitor covers.
const PixelRect kLeft{0, 0, 1920, 1080};
const PixelRect kRight{1920, 0, 3200, 1024};

TEST(PlanCapture, WorkingRectsAreMonitorsClippedToTheRequest) {
    // Clipping takes the larger left and top and the smaller right and bottom. For
    // {100,100,300,200} on the right monitor that gives left 1920 and right 300, an inverted
    // rectangle that counts as empty.
    struct Case {
        const char* what;
        bool overlay;
        PixelRect rect;
        std::vector<PixelRect> expected;
    } cases[] = {
        {"inside one", false, {100, 100, 300, 200}, {{100, 100, 300, 200}, {1920, 100, 300, 200}}},
        {"across both", false, {1800, 900, 2000, 1100}, {{1800, 900, 1920, 1080}, {1920, 900, 2000, 1024}}},
        {"below the shorter monitor", false, {2000, 1030, 2100, 1080}, {{2000, 1030, 1920, 1080}, {2000, 1030, 2100, 1024}}},
        {"outside every monitor", false, {-500, -500, -100, -100}, {{0, 0, -100, -100}, {1920, 0, -100, -100}}},
        {"overlay ignores rect", true, {0, 0, 0, 0}, {kLeft, kRight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto working = fw::PlanCapture({Monitor(kLeft), Monitor(kRight)}, c.overlay, c.rect);
        // The loop indexes both lists by the same i, so a difference in length has to stop the
        // test here.
        ASSERT_EQ(working.size(), c.expected.size());
        for (size_t i = 0; i < working.size(); ++i) {
            EXPECT_EQ(working[i].Empty(), c.expected[i].Empty());
            // For empty results only the emptiness is compared; their exact coordinates are left
            // open.
            if (!c.expected[i].Empty()) {
                EXPECT_EQ(working[i], c.expected[i]);
            }
        }
    }
}

TEST(PlanCapture, RefusesBeforeAnythingIsAllocated) {
    // "pixel budget" is the answer to an unusable size, "pixel budget exceeded" to a sum over 256
    // MiB. In overlay a 4096x4096 monitor needs 2 x 64 MiB of surfaces plus 64 MiB of image, 192
    // MiB in all. Two such monitors fill the limit with surfaces alone.
    struct Case {
        const char* what;
        std::vector<PixelRect> monitors;
        bool overlay;
        PixelRect rect;
        const char* reason;  // "" when the plan is accepted
    } cases[] = {
        {"zero width request", {kLeft}, false, {10, 10, 10, 50}, "pixel budget"},
        {"inverted request", {kLeft}, false, {50, 10, 10, 50}, "pixel budget"},
        {"request outside every monitor", {kLeft}, false, {5000, 0, 5100, 100}, ""},
        {"request larger than an image", {kLeft}, false, {0, 0, 8192, 8193}, "pixel budget"},
        {"monitor larger than an image", {{0, 0, 16384, 8192}}, true, {}, "pixel budget"},
        // 2 x 256 MiB of surfaces plus the composed image.
        {"8192x8192 overlay", {{0, 0, 8192, 8192}}, true, {}, "pixel budget exceeded"},
        {"4096x4096 overlay", {{0, 0, 4096, 4096}}, true, {}, ""},
        // 128 MiB of surface and 128 MiB of image: exactly the limit.
        {"8192x4096 full capture", {{0, 0, 8192, 4096}}, false, {0, 0, 8192, 4096}, ""},
        {"one row more", {{0, 0, 8192, 4097}}, false, {0, 0, 8192, 4097}, "pixel budget exceeded"},
        {"two big monitors in overlay", {{0, 0, 4096, 4096}, {4096, 0, 8192, 4096}}, true, {}, "pixel budget exceeded"},
        {"no monitors in overlay", {}, true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<fw::MonitorInfo> monitors;
        for (const PixelRect& r : c.monitors) monitors.push_back(Monitor(r));
        const uint32_t before = fw::PixelBudget::Outstanding();
        EXPECT_EQ(ReasonOf([&] { fw::PlanCapture(monitors, c.overlay, c.rect); }), c.reason);
        // Accepted and refused plans alike must leave the budget as it was: planning only
        // calculates.
        EXPECT_EQ(fw::PixelBudget::Outstanding(), before);
    }
}

TEST(PlanCompose, CountsDimmedCopiesAndAllowsExactlyTheLimit) {
    // The held sum counts the entries and not the composed image: 100x100x4 is 40000, and the
    // dimmed 50x100 entry counts twice at 20000. The limit applies to held bytes plus image, so
    // 128 MiB with its dimmed copy fills it and a 1x1 image tips it over.
    struct Case {
        const char* what;
        std::vector<fw::CapturedArea> entries;
        PixelRect rect;
        const char* reason;
        uint64_t held;
    } cases[] = {
        {"plain", {{{0, 0, 100, 100}, false}, {{100, 0, 150, 100}, true}}, {0, 0, 10, 10}, "", 40000 + 2 * 20000},
        {"exactly the limit", {{{0, 0, 8192, 4096}, false}}, {0, 0, 8192, 4096}, "", 134217728},
        {"dimmed copy tips it over", {{{0, 0, 8192, 4096}, true}}, {0, 0, 1, 1}, "pixel budget exceeded", 0},
        {"one pixel over", {{{0, 0, 8192, 4096}, false}}, {0, 0, 8193, 4096}, "pixel budget exceeded", 0},
        {"empty entry", {{{5, 5, 5, 10}, false}}, {0, 0, 10, 10}, "pixel budget", 0},
        {"empty rect", {{{0, 0, 10, 10}, false}}, {0, 0, 0, 10}, "pixel budget", 0},
        {"no entries", {}, {0, 0, 10, 10}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t held = 0;
        EXPECT_EQ(ReasonOf([&] { held = fw::PlanCompose(c.entries, c.rect); }), c.reason);
        // A refused plan returns nothing, so held is compared only where no reason is expected.
        if (*c.reason == '\0') {
            EXPECT_EQ(held, c.held);
        }
    }
}

}  // namespace
