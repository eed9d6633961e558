// Window bounds and picking against pattern windows of a second process (the
// program never takes its own windows).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "capture/window_bounds.h"
#include "pattern_window.h"
#include "test_support.h"

namespace {

using fw::PixelRect;

// The reference value for comparisons. The right and bottom edges are exclusive, as in RECT.
PixelRect WindowRectOf(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// A pattern window shown by fw_test_helper.exe.
class ForeignWindow {
public:
    // Starts the helper and looks for its window by class, title and process id, so a window of
    // the same title from another run is not mistaken for it. When any step fails hwnd() stays
    // null, which the tests assert on.
    ForeignWindow(int x, int y, int width, int height, const std::wstring& title)
        : process_(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window " + std::to_wstring(x) + L" " + std::to_wstring(y) +
                                                      L" " + std::to_wstring(width) + L" " + std::to_wstring(height) +
                                                      L" " + title) {
        if (!process_.started()) return;
        HWND found = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, title.c_str(), process_.id(), 30000);
        // The window can be found between its creation and its first showing.
        if (found && fwtest::WaitFor([&] { return IsWindowVisible(found) != FALSE; })) window_ = found;
    }
    // Posting does not wait for the other process, so a window that is hung or already closed
    // cannot block here. The wait then gives the helper up to five seconds to end.
    ~ForeignWindow() {
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        process_.Wait(5000);
    }
    HWND hwnd() const { return window_; }

private:
    fwtest::Process process_;
    HWND window_ = nullptr;
};

class WindowBounds : public ::testing::Test {
protected:
    // The pattern windows need the helper program; without its path the tests are skipped, not
    // failed.
    void SetUp() override {
        if (fwtest::EnvVar(L"FW_HELPER").empty()) GTEST_SKIP() << "FW_HELPER is not set";
    }
};

TEST_F(WindowBounds, ForeignWindowBoundsAreItsWindowRect) {
    ForeignWindow window(500, 400, 300, 200, L"fw-bounds-plain");
    ASSERT_TRUE(window.hwnd());
    PixelRect bounds;
    ASSERT_TRUE(fw::WindowCaptureBounds(window.hwnd(), bounds));
    // Wine has no compositor frame bounds: the classic rectangle stands in.
    EXPECT_EQ(bounds, WindowRectOf(window.hwnd()));
    // Position and size turn into edges: 500 + 300 = 800 and 400 + 200 = 600.
    EXPECT_EQ(bounds, (PixelRect{500, 400, 800, 600}));
}

TEST_F(WindowBounds, BoundsReachingOffTheScreenAreNotClipped) {
    ForeignWindow window(1800, 1000, 300, 200, L"fw-bounds-corner");
    ASSERT_TRUE(window.hwnd());
    PixelRect bounds;
    ASSERT_TRUE(fw::WindowCaptureBounds(window.hwnd(), bounds));
    // On a screen of 1920 by 1080 the last 180 columns and 120 rows lie outside, and they still
    // count.
    EXPECT_EQ(bounds, (PixelRect{1800, 1000, 2100, 1200}));
}

TEST_F(WindowBounds, HiddenMinimisedOwnAndSpecialWindowsDoNotQualify) {
    ForeignWindow window(500, 400, 300, 200, L"fw-bounds-states");
    ASSERT_TRUE(window.hwnd());
    fwtest::PatternWindow own(100, 100, 50, 50);
    ASSERT_TRUE(own.hwnd());

    // Values no window here has, so any write to the output by a refusing call shows up.
    const PixelRect untouched{1, 2, 3, 4};
    // Checks with each refusal that the output rectangle was left alone, and passes the verdict
    // on.
    auto qualifies = [&](HWND h) {
        PixelRect bounds = untouched;
        const bool result = fw::WindowCaptureBounds(h, bounds);
        if (!result) {
            EXPECT_EQ(bounds, untouched) << "written although refused";
        }
        return result;
    };
    EXPECT_FALSE(qualifies(own.hwnd()));
    EXPECT_FALSE(qualifies(GetDesktopWindow()));
    // There may be no shell window; null is covered by its own check below.
    if (GetShellWindow()) {
        EXPECT_FALSE(qualifies(GetShellWindow()));
    }
    EXPECT_FALSE(qualifies(nullptr));

    ShowWindow(window.hwnd(), SW_MINIMIZE);
    // The window belongs to another process, which changes its state in its own time, so each step
    // waits before judging.
    ASSERT_TRUE(fwtest::WaitFor([&] { return IsIconic(window.hwnd()) != FALSE; }));
    EXPECT_FALSE(qualifies(window.hwnd()));
    ShowWindow(window.hwnd(), SW_RESTORE);
    // Waits on the question itself, as the window may need a moment after being restored before it
    // qualifies.
    ASSERT_TRUE(fwtest::WaitFor([&] { return qualifies(window.hwnd()); }));
    ShowWindow(window.hwnd(), SW_HIDE);
    ASSERT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(window.hwnd()) == FALSE; }));
    EXPECT_FALSE(qualifies(window.hwnd()));
}

TEST_F(WindowBounds, ClosedWindowDoesNotQualify) {
    HWND stale = nullptr;
    {
        ForeignWindow window(500, 400, 300, 200, L"fw-bounds-closed");
        ASSERT_TRUE(window.hwnd());
        // Keeps the bare handle past the inner block, whose end closes the window and leaves the
        // value stale.
        stale = window.hwnd();
    }
    ASSERT_TRUE(fwtest::WaitFor([&] { return IsWindow(stale) == FALSE; }));
    PixelRect bounds;
    EXPECT_FALSE(fw::WindowCaptureBounds(stale, bounds));
}

TEST_F(WindowBounds, PointFindsTheTopmostQualifyingWindow) {
    ForeignWindow lower(500, 400, 400, 300, L"fw-pick-lower");
    ASSERT_TRUE(lower.hwnd());
    ForeignWindow upper(600, 450, 200, 150, L"fw-pick-upper");
    ASSERT_TRUE(upper.hwnd());
    // Fixes the stacking order, which would otherwise depend on how the two processes were started
    // and activated.
    SetWindowPos(upper.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const PixelRect lowerRect{500, 400, 900, 700};
    const PixelRect upperRect{600, 450, 800, 600};

    struct Case {
        const char* what;
        int32_t x, y;
        PixelRect expected;
    } cases[] = {
        {"inside the upper", 700, 500, upperRect},
        {"upper's top-left pixel", 600, 450, upperRect},
        {"upper's right edge", 800, 500, lowerRect},
        {"upper's bottom edge", 700, 600, lowerRect},
        {"lower only", 520, 420, lowerRect},
        {"lower's bottom-right pixel", 899, 699, lowerRect},
    };
    // The edge cases pin half-open rectangles: x = 800 is already outside the upper window, while
    // (899, 699) is the last pixel of the lower one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fw::WindowAtPoint(c.x, c.y), c.expected);
    }

    // A window of this process on top is passed over, not taken.
    fwtest::PatternWindow own(650, 480, 60, 60);
    ASSERT_TRUE(own.hwnd());
    // The point lies in both the own window (650 to 710 across, 480 to 540 down) and the upper
    // one, and the answer must be the latter.
    EXPECT_EQ(fw::WindowAtPoint(660, 490), upperRect);

    // Minimising the upper window uncovers the lower one.
    ShowWindow(upper.hwnd(), SW_MINIMIZE);
    ASSERT_TRUE(fwtest::WaitFor([&] { return IsIconic(upper.hwnd()) != FALSE; }));
    // The same point gave the upper rectangle in the table above.
    EXPECT_EQ(fw::WindowAtPoint(700, 500), lowerRect);
}

TEST_F(WindowBounds, NoWindowUnderThePointGivesTheZeroRectangle) {
    // Finding nothing has no separate flag: callers recognise it by the all-zero rectangle.
    EXPECT_EQ(fw::WindowAtPoint(-5000, -5000), PixelRect{});
}

}  // namespace
