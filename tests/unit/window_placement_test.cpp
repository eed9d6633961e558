// Where a dialog-like window goes after the displays change, over rectangles
// of monitors this machine does not have.
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/window_placement.h"

namespace {

// RECT has no equality operator, so EqualRect compares the edges. The message carries only the
// rectangle received; the caller appends the case name, which leads back to the expected one.
testing::AssertionResult SameRect(const RECT& got, const RECT& expected) {
    if (EqualRect(&got, &expected)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got {" << got.left << ", " << got.top << ", " << got.right << ", "
                                       << got.bottom << "}";
}

// A window is moved by the least distance that brings it inside, and cut only when asked. For
// example {1500, 100, 1900, 400} is 400 wide, so in a 1280-wide area its left becomes 1280 - 400 =
// 880. When an uncut window is larger than the area, the left and top edges win: a width of 1500
// starts at 0 and runs past 1280.
TEST(WindowPlacement, WindowsMoveIntoTheWorkAreaAndOnlyAScrollingOneIsCut) {
    const RECT small = {0, 0, 1280, 720};
    // Work areas that do not start at 0 show that the limits come from the area's own edges. In
    // this one a left of -2000 becomes -1920, not 0; under the top task bar below, a top of 0
    // becomes 40.
    const RECT left = {-1920, 0, 0, 1040};       // a monitor left of the primary, task bar below
    const RECT high = {0, 0, 3840, 2100};        // 4K at 192 DPI, task bar of 60
    const RECT topBar = {1920, 40, 3200, 1024};  // a second monitor with the task bar on top
    const struct {
        const char* name;
        RECT window;
        RECT work;
        bool cut;
        RECT expected;
    } cases[] = {
        {"settings after 1920x1200 became 1280x720", {100, 50, 1075, 1079}, small, true, {100, 0, 1075, 720}},
        {"the same window, not cut", {100, 50, 1075, 1079}, small, false, {100, 0, 1075, 1029}},
        {"beyond the right edge", {1500, 100, 1900, 400}, small, false, {880, 100, 1280, 400}},
        {"beyond the bottom edge", {10, 600, 410, 900}, small, true, {10, 420, 410, 720}},
        {"already inside stays", {200, 100, 600, 400}, small, true, {200, 100, 600, 400}},
        {"touching the edges stays", {0, 0, 1280, 720}, small, true, {0, 0, 1280, 720}},
        {"wider than the area keeps its caption in reach", {-100, 10, 1400, 300}, small, false, {0, 10, 1500, 300}},
        {"wider and cut", {-100, 10, 1400, 300}, small, true, {0, 10, 1280, 300}},
        {"above and left of a left monitor", {-2000, -50, -1500, 300}, left, false, {-1920, 0, -1420, 350}},
        {"into the task bar of a left monitor", {-700, 900, -100, 1200}, left, true, {-700, 740, -100, 1040}},
        {"a 192-DPI settings window taller than 4K's work area", {300, 0, 1600, 2200}, high, true,
         {300, 0, 1600, 2100}},
        {"under a top task bar", {2000, 0, 2500, 400}, topBar, false, {2000, 40, 2500, 440}},
        {"past the bottom of a second monitor", {2500, 900, 3300, 1300}, topBar, true, {2400, 624, 3200, 1024}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameRect(fw::PlaceInWorkArea(c.window, c.work, c.cut), c.expected)) << c.name;
    }
}

}  // namespace
