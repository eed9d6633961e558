// Region captures through the real selection overlay, driven with real mouse
// and keyboard input.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include "com_test.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;

// Selects regions, windows and the whole monitor with mouse and keyboard input and judges the
// outcome mostly by the saved file's name. The default pattern puts the mode word and the size in
// that name, so region_60x40.png tells both what kind of selection was saved and how large it was.
// A test opens the overlay through the fixture, which reports success only once the overlay takes
// input, then builds a selection, saves it and waits for the shot. Tests that cancel wait for the
// overlay to go and expect no file.
class OverlayE2E : public fwtest::ComTest {
protected:
    // Starts the program with a pattern in the file names and opens the overlay.
    bool OpenOverlay(FernwickInstance& app, const wchar_t* pattern = L"{mode}_{w}x{h}") {
        fw::Config config;
        config.Pattern = pattern;
        if (!app.StartWith(config)) return false;
        PostMessageW(app.host(), WM_COMMAND, 1000, 0);
        return fwtest::WaitForOverlayInput(app.id());
    }

    // Polls, because the overlay closes in another process some time after the input that ends it.
    static bool OverlayGone(const FernwickInstance& app) {
        return fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0); });
    }
};

TEST_F(OverlayE2E, DragAndEnterSaveTheRectangleAsItWasWhenTheOverlayOpened) {
    // Held by pointer so that the test can destroy the window halfway through, while the overlay
    // is up.
    auto pattern = std::make_unique<fwtest::PatternWindow>(200, 150, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(OpenOverlay(app));
    // The desktop changes while the overlay is up: the capture must not.
    pattern.reset();

    fwtest::DragOnOverlay(250, 200, 550, 420);
    fwtest::PressKeys({VK_RETURN});
    // The name follows from 550 - 250 = 300 and 420 - 200 = 220; the last argument is the pattern
    // window's top-left corner.
    app.ExpectOnePatternShot(L"region_300x220.png", {250, 200, 550, 420}, {200, 150});
    EXPECT_TRUE(OverlayGone(app));
}

TEST_F(OverlayE2E, CancelLeavesNoFile) {
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        void (*cancel)();
    };
    const Case cases[] = {
        {"Esc", [] { fwtest::PressKeys({VK_ESCAPE}); }},
        {"right-click with nothing selected", [] {
             fwtest::MoveMouse(700, 500);
             fwtest::RightClick();
         }},
    };
    for (const Case& c : cases) {
        // A new instance for each case: the check for no files below relies on the shot that ended
        // the previous case not being counted.
        FernwickInstance app;
        ASSERT_TRUE(OpenOverlay(app)) << c.name;
        c.cancel();
        EXPECT_TRUE(OverlayGone(app)) << c.name;
        EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L"*.png").empty()) << c.name;
        // The task is over: a new capture is accepted.
        PostMessageW(app.host(), WM_COMMAND, 1002, 0);
        EXPECT_EQ(app.WaitForShots(1).size(), 1u) << c.name;
    }
}

TEST_F(OverlayE2E, RightClickOnASelectionReselects) {
    FernwickInstance app;
    ASSERT_TRUE(OpenOverlay(app));
    fwtest::DragOnOverlay(100, 100, 300, 200);
    // Inside the selection just drawn, which spans 100 to 300 across and 100 to 200 down, so the
    // click lands on it.
    fwtest::MoveMouse(200, 150);
    fwtest::RightClick();
    // Nothing selected any more: Enter does nothing, a new drag works.
    fwtest::PressKeys({VK_RETURN});
    fwtest::DragOnOverlay(400, 300, 450, 340);
    fwtest::PressKeys({VK_RETURN});
    // Had the first Enter saved the old selection, a file of 200 by 100 would turn up here
    // instead.
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], L"region_50x40.png");
}

TEST_F(OverlayE2E, DoubleClickOnAnEmptyOverlaySavesTheWholeMonitor) {
    FernwickInstance app;
    ASSERT_TRUE(OpenOverlay(app));
    fwtest::MoveMouse(640, 480);
    // Two press and release pairs at one spot, close together, make the double-click. No drag
    // comes before them, so there is no selection to save.
    fwtest::LeftDown();
    fwtest::LeftUp();
    fwtest::LeftDown();
    fwtest::LeftUp();
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    const std::wstring expected = L"fullscreen_" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                                  std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L".png";
    EXPECT_EQ(names[0], expected);
}

TEST_F(OverlayE2E, ArrowKeysNudgeTheSelection) {
    const fwtest::PatternWindow pattern(200, 150, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(OpenOverlay(app));
    fwtest::DragOnOverlay(300, 250, 360, 290);
    fwtest::PressKeys({VK_RIGHT});
    fwtest::PressKeys({VK_SHIFT, VK_DOWN});
    fwtest::PressKeys({VK_RETURN});
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    // Nudging moves the rectangle without resizing it, so the name stays 60 by 40 and only the
    // pixels below can prove the move.
    EXPECT_EQ(names[0], L"region_60x40.png");
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]);
    ASSERT_EQ(png.hr, S_OK);
    // One pixel right, ten down.
    EXPECT_EQ(fwtest::Mismatches(png, {301, 260, 361, 300}, 301, 260,
                                 [&](int x, int y) { return pattern.ExpectedAt(x, y); }),
              0u);
}

TEST_F(OverlayE2E, SpaceOverAWindowSelectsItsBounds) {
    // The numbers are position and size: the window starts at (610, 333) and covers 257 by 149
    // pixels, so the pointer at (700, 400) is over it.
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 610 333 257 149 PickMe");
    ASSERT_NE(fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"PickMe", other.id()), nullptr);
    FernwickInstance app;
    ASSERT_TRUE(OpenOverlay(app));
    fwtest::MoveMouse(700, 400);  // the hover outline follows pointer moves
    fwtest::MoveMouse(701, 401);
    fwtest::PressKeys({VK_SPACE});
    fwtest::PressKeys({VK_RETURN});
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], L"window_257x149.png");
}

// The picked window's word stays only while the selection is that window.
TEST_F(OverlayE2E, ModeWordReturnsToRegionWhenTheSelectionStopsBeingThePickedWindow) {
    // Each afterPick runs between Space, which picks the window, and Enter, which saves.
    struct Case {
        const char* name;
        void (*afterPick)();
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"kept", [] {}, L"window_257x149.png"},
        {"reselected and drawn anew",
         [] {
             // The pointer still rests on the picked window, so this click drops that selection
             // and frees the overlay for a new drag.
             fwtest::RightClick();
             fwtest::DragOnOverlay(100, 100, 160, 140);
         },
         L"region_60x40.png"},
        {"nudged", [] { fwtest::PressKeys({VK_RIGHT}); }, L"region_257x149.png"},
    };
    // One helper window serves all the cases, while the program is started anew for each.
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 610 333 257 149 PickMe");
    ASSERT_NE(fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"PickMe", other.id()), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FernwickInstance app;
        ASSERT_TRUE(OpenOverlay(app));
        fwtest::MoveMouse(700, 400);
        fwtest::MoveMouse(701, 401);
        fwtest::PressKeys({VK_SPACE});
        c.afterPick();
        fwtest::PressKeys({VK_RETURN});
        const auto names = app.WaitForShots(1);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0], c.expected);
    }
}

TEST_F(OverlayE2E, ToolbarButtonsRunOnReleaseOverTheSameButton) {
    FernwickInstance app;
    ASSERT_TRUE(OpenOverlay(app));
    // A selection far from the monitor's edges: the toolbar sits 10 pixels
    // below it, right-aligned, eleven buttons of 72 pixels.
    fwtest::DragOnOverlay(300, 200, 1000, 500);
    // Gives top 510 and left 1000 - 792 = 208. The first button then spans x 208 to 279 and the
    // second starts at 280, so the presses at 238 and 310 fall well inside them.
    const int top = 500 + 10, left = 1000 - 11 * 72;
    // Pressed on "保存" (first), released on "另存为" (second): nothing runs.
    fwtest::MoveMouse(left + 30, top + 16);
    fwtest::LeftDown();
    fwtest::MoveMouse(left + 72 + 30, top + 16);
    fwtest::LeftUp();
    // This wait is expected to run out: a file appearing within it would mean that the release ran
    // a button.
    EXPECT_FALSE(fwtest::WaitFor([&] { return !fwtest::ListFiles(app.ShotsFolder(), L"*.png").empty(); }, 800));
    EXPECT_NE(fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0), nullptr);
    // Pressed and released on "保存": the selection is saved.
    fwtest::MoveMouse(left + 30, top + 16);
    fwtest::LeftDown();
    fwtest::LeftUp();
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], L"region_700x300.png");
}

TEST_F(OverlayE2E, TabPicksAHandleThatArrowsMove) {
    FernwickInstance app;
    ASSERT_TRUE(OpenOverlay(app));
    fwtest::DragOnOverlay(200, 200, 260, 240);
    fwtest::PressKeys({VK_TAB});                 // handle 0: top-left
    fwtest::PressKeys({VK_SHIFT, VK_LEFT});      // its corner moves 10 left
    fwtest::PressKeys({VK_ESCAPE});              // only drops the handle
    fwtest::PressKeys({VK_RETURN});
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    // The left edge went from 200 to 190 and the right stayed at 260, hence 70 wide. That a file
    // exists at all shows that Esc did not cancel the capture.
    EXPECT_EQ(names[0], L"region_70x40.png");
}

TEST_F(OverlayE2E, AnotherProgramInFrontCancelsTheSelection) {
    FernwickInstance app;
    ASSERT_TRUE(OpenOverlay(app));
    fwtest::DragOnOverlay(200, 200, 260, 240);
    // Started after the drag, so there is already a selection to lose when the other window comes
    // to the front.
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 50 50 100 100 Intruder");
    HWND intruder = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"Intruder", other.id());
    ASSERT_NE(intruder, nullptr);
    SetForegroundWindow(intruder);
    // The switch must have happened before the message is posted, so that the program finds the
    // other window really in front when it handles it.
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == intruder; }));
    // What the foreground hook would post (it does not fire under this system).
    PostMessageW(app.host(), WM_APP + 4, reinterpret_cast<WPARAM>(intruder), 0);
    EXPECT_TRUE(OverlayGone(app));
    // Looked at only after the overlay has gone, so the selection has ended by then and must have
    // left nothing behind.
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L"*.png").empty());
}

}  // namespace
