/*
 * Table-driven checks of the rules that pick a window to capture, choose the rectangle that stands
 * for it, test a point against a rectangle and recognise tray windows by class name. The inputs
 * are plain values, so no real window is needed. Each test loops over a table and labels a failure
 * with the row's text or values. The expectations are non-fatal, so one wrong row does not hide
 * the rows after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "capture/window_bounds_logic.h"

namespace {

using fw::PixelRect;
using fw::WindowGeometry;
using fw::WindowState;

constexpr uint32_t kOwnProcess = 1234;

TEST(WindowBoundsLogic, OnlyVisibleForeignWindowsAreCandidates) {
    // This baseline meets each condition for a candidate, and a row changes at most one field, so
    // a failing row points at a single rule. The 99 only has to differ from kOwnProcess.
    const WindowState normal{true, true, false, 99, false};
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; one with a
        // capture would not convert.
        void (*change)(WindowState&);
        bool candidate;
    } cases[] = {
        {"visible window of another program", [](WindowState&) {}, true},
        {"gone", [](WindowState& w) { w.exists = false; }, false},
        {"hidden", [](WindowState& w) { w.visible = false; }, false},
        {"minimised", [](WindowState& w) { w.iconic = true; }, false},
        {"one of ours", [](WindowState& w) { w.processId = kOwnProcess; }, false},
        {"the desktop", [](WindowState& w) { w.isDesktop = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a new copy, so one row's change cannot reach the next.
        WindowState state = normal;
        c.change(state);
        EXPECT_EQ(fw::IsCaptureCandidate(state, kOwnProcess), c.candidate);
    }
}

// A geometry lists the cloak value, the compositor frame and the classic rectangle, in that order.
// A non-zero cloak value rejects the window whatever its rectangles, while a missing one counts as
// not cloaked. The classic rectangle steps in only when the frame is missing: an empty frame gives
// nothing, even beside a usable classic rectangle.
TEST(WindowBoundsLogic, BoundsPreferTheCompositorFrameAndRejectCloakedOrEmpty) {
    const PixelRect frame{100, 50, 900, 650};
    const PixelRect classic{93, 50, 907, 657};  // with the invisible resize borders
    const PixelRect offScreen{-8, -8, 1928, 1088};  // maximised: unclipped
    struct Case {
        const char* what;
        WindowGeometry geometry;
        std::optional<PixelRect> expected;
    } cases[] = {
        {"frame bounds", {0u, frame, classic}, frame},
        {"cloak query failed", {std::nullopt, frame, std::nullopt}, frame},
        {"cloaked", {1u, frame, classic}, std::nullopt},
        {"cloaked by the shell", {2u, frame, classic}, std::nullopt},
        {"frame query failed", {std::nullopt, std::nullopt, classic}, classic},
        {"no rectangle at all", {0u, std::nullopt, std::nullopt}, std::nullopt},
        {"empty frame", {0u, PixelRect{10, 10, 10, 20}, classic}, std::nullopt},
        {"inverted classic rect", {std::nullopt, std::nullopt, PixelRect{10, 20, 30, 5}}, std::nullopt},
        {"maximised beyond the monitor", {0u, offScreen, std::nullopt}, offScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fw::CaptureBoundsFromGeometry(c.geometry), c.expected);
    }
}

TEST(WindowBoundsLogic, PointsOnTheRightOrBottomEdgeAreOutside) {
    // Left and top belong to the rectangle, right and bottom do not: x runs from -100 to 199 and y
    // from 10 to 109. The point (0, 0) is outside only because 0 lies above the top of 10.
    const PixelRect r{-100, 10, 200, 110};
    struct Case {
        int32_t x, y;
        bool inside;
    } cases[] = {
        {-100, 10, true}, {199, 109, true}, {200, 50, false}, {50, 110, false},
        {-101, 50, false}, {50, 9, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::RectContainsPoint(r, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

// The task bar and tray windows take the foreground when the tray is
// clicked; the user never means them as the window to capture.
TEST(WindowBoundsLogic, TaskBarAndTrayWindowsAreKnownByTheirClass) {
    const struct {
        const wchar_t* className;
        bool tray;
    } cases[] = {
        {L"Shell_TrayWnd", true},
        {L"Shell_SecondaryTrayWnd", true},
        {L"NotifyIconOverflowWindow", true},
        {L"__winex11_standalone_tray", true},
        {L"shell_traywnd", false},  // class names are compared exactly
        {L"Shell_TrayWnd2", false},
        {L"Shell_Tray", false},
        {L"TrayNotifyWnd", false},  // a child of the task bar, never in front itself
        {L"Notepad", false},
        {L"", false},
        {L"FernwickTestPattern", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::IsShellTrayClass(c.className), c.tray) << testing::PrintToString(std::wstring(c.className));
    }
}

}  // namespace
