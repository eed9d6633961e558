// The capture task driven in this process, where its state can be read: the
// application object, a real host window and the real screen.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <wtsapi32.h>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/delayed_capture.h"
#include "app/exit_handling.h"
#include "app/host_ids.h"
#include "app/tray_menu.h"
#include "app/window_classes.h"
#include "capture/pixel_rect.h"
#include "hotkey_holder.h"
#include "input.h"
#include "output/review_layout.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "test_support.h"
#include "wic_png_reader.h"

namespace {

class CaptureTaskInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        fw::RegisterWindowClasses(GetModuleHandleW(nullptr));
        app_.instance = GetModuleHandleW(nullptr);
        app_.host = CreateWindowExW(WS_EX_TOOLWINDOW, fw::kHostClass, L"Fernwick in-process test", 0, 0, 0, 0, 0,
                                    nullptr, nullptr, app_.instance, nullptr);
        ASSERT_NE(app_.host, nullptr);
        app_.liveConfig.Folder = shots_.path();
        app_.liveConfig.Pattern = L"inproc.png";
        fw::SetCurrentApp(&app_);
    }
    void TearDown() override {
        fw::SetCurrentApp(nullptr);
        if (app_.saveThread) WaitForSingleObject(app_.saveThread.get(), INFINITE);
        if (app_.host) DestroyWindow(app_.host);
    }

    bool Idle() const { return app_.taskState == fw::TaskState::Idle; }

    fwtest::TempDir shots_;
    fw::App app_;
};

bool ItemEnabled(const fw::App& app, int command) {
    for (const fw::TrayMenuItem& item : fw::TrayMenuItems(fw::TrayMenuStateOf(app))) {
        if (item.command == command) return item.enabled;
    }
    return false;
}

TEST_F(CaptureTaskInProcess, LastSavedFileItemIsEnabledAfterTheFirstSave) {
    EXPECT_FALSE(ItemEnabled(app_, fw::CommandShowLastFile));
    EXPECT_FALSE(ItemEnabled(app_, fw::CommandLastRegion));
    fw::DispatchCommand(app_, fw::CommandFullScreen, nullptr);
    EXPECT_EQ(app_.taskState, fw::TaskState::Requested);  // started from a posted message, not here
    ASSERT_TRUE(fwtest::WaitFor([&] { return Idle() && !app_.lastSavedPath.empty(); }));
    EXPECT_EQ(app_.lastSavedPath, shots_ / L"inproc.png");
    EXPECT_TRUE(fwtest::FileExists(app_.lastSavedPath));
    EXPECT_TRUE(ItemEnabled(app_, fw::CommandShowLastFile));
    EXPECT_TRUE(ItemEnabled(app_, fw::CommandLastRegion));
    EXPECT_EQ(app_.modeToken, L"fullscreen");
    EXPECT_FALSE(app_.resultImage);  // released with the task
}

TEST_F(CaptureTaskInProcess, StaleBeginMessageIsIgnored) {
    fw::DispatchCommand(app_, fw::CommandFullScreen, nullptr);
    ASSERT_EQ(app_.taskSequence, 1u);
    // A start request of an older sequence must not start anything.
    PostMessageW(app_.host, fw::WM_BEGIN_CAPTURE, fw::CommandFullScreen, 0);
    ASSERT_TRUE(fwtest::WaitFor([&] { return Idle(); }));
    EXPECT_EQ(fwtest::ListFiles(shots_.path(), L"*.png").size(), 1u);
}

TEST_F(CaptureTaskInProcess, RequestsOutsideTheCaptureRangeAreIgnored) {
    fw::DispatchCommand(app_, 1011, nullptr);
    fw::DispatchCommand(app_, 999, nullptr);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(app_.taskSequence, 0u);
}

TEST_F(CaptureTaskInProcess, TheTaskUsesTheConfigurationOfItsRequest) {
    fw::DispatchCommand(app_, fw::CommandFullScreen, nullptr);
    // Settings saved while the task runs must not change where it saves.
    fwtest::TempDir elsewhere;
    app_.liveConfig.Folder = elsewhere.path();
    ASSERT_TRUE(fwtest::WaitFor([&] { return Idle() && !app_.lastSavedPath.empty(); }));
    EXPECT_EQ(fwtest::ListFiles(shots_.path(), L"*.png").size(), 1u);
    EXPECT_TRUE(fwtest::ListFiles(elsewhere.path(), L"*.png").empty());
}

TEST_F(CaptureTaskInProcess, DisplayChangeCancelsOnlyASelectionOnAnotherLayout) {
    struct Case {
        fw::TaskState state;
        bool layoutChanged;
        fw::TaskState after;
    };
    const Case cases[] = {
        {fw::TaskState::Capturing, true, fw::TaskState::Idle},
        {fw::TaskState::Capturing, false, fw::TaskState::Capturing},
        {fw::TaskState::Result, true, fw::TaskState::Result},  // a result is never dropped this way
        {fw::TaskState::Requested, true, fw::TaskState::Requested},
    };
    for (const Case& c : cases) {
        app_.snapshot = fw::TakeDisplaySnapshot();
        if (c.layoutChanged) app_.snapshot.signature += L"moved;";
        app_.taskState = c.state;
        fw::OnDisplayChange(app_);
        EXPECT_EQ(app_.taskState, c.after) << int(c.state) << " " << c.layoutChanged;
        app_.taskState = fw::TaskState::Idle;
    }
}

TEST_F(CaptureTaskInProcess, SessionLockCancelsARequestButNotAResult) {
    struct Case {
        fw::TaskState state;
        WPARAM event;
        fw::TaskState after;
    };
    const Case cases[] = {
        {fw::TaskState::Requested, WTS_SESSION_LOCK, fw::TaskState::Idle},
        {fw::TaskState::Capturing, WTS_CONSOLE_DISCONNECT, fw::TaskState::Idle},
        {fw::TaskState::Capturing, WTS_SESSION_UNLOCK, fw::TaskState::Capturing},
        {fw::TaskState::Result, WTS_SESSION_LOCK, fw::TaskState::Result},
    };
    for (const Case& c : cases) {
        app_.taskState = c.state;
        fw::OnSessionChange(app_, c.event);
        EXPECT_EQ(app_.taskState, c.after) << int(c.state) << " " << c.event;
        app_.taskState = fw::TaskState::Idle;
    }
}

// The global Esc of the countdown as another program finds it.
DWORD EscRegistrationError() { return fwtest::HotkeyRegistrationError(VK_ESCAPE, MOD_NOREPEAT); }

TEST_F(CaptureTaskInProcess, CountdownShowsEverySecondAndCapturesAtZero) {
    app_.liveConfig.Delay = 2;
    app_.liveConfig.DelayMode = fw::DelayModeFullScreen;
    fw::DispatchCommand(app_, fw::CommandDelayed, nullptr);
    EXPECT_EQ(app_.taskState, fw::TaskState::Requested);
    ASSERT_NE(app_.review, nullptr);
    EXPECT_EQ(app_.reviewStatus, L"延时截图：2 秒，Esc 或取消结束。");
    EXPECT_EQ(app_.countdownTimer, fw::kFirstCountdownTimerId);
    EXPECT_TRUE(app_.escRegistered);
    EXPECT_EQ(EscRegistrationError(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(app_.review, fw::ReviewSaveId)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(app_.review, fw::ReviewCopyId)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(app_.review, fw::ReviewCloseId)));

    // Another request during the countdown is refused.
    fw::DispatchCommand(app_, fw::CommandFullScreen, nullptr);
    EXPECT_EQ(app_.taskSequence, 1u);

    std::vector<std::wstring> shown = {app_.reviewStatus};
    ASSERT_TRUE(fwtest::WaitFor(
        [&] {
            if (app_.taskState == fw::TaskState::Requested && app_.reviewStatus != shown.back()) {
                shown.push_back(app_.reviewStatus);
            }
            return Idle() && !app_.lastSavedPath.empty();
        },
        15000, 5));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"延时截图：2 秒，Esc 或取消结束。", L"延时截图：1 秒，Esc 或取消结束。"}));
    EXPECT_EQ(app_.modeToken, L"fullscreen");
    EXPECT_TRUE(fwtest::FileExists(app_.lastSavedPath));
    EXPECT_EQ(app_.countdownTimer, 0u);
    EXPECT_FALSE(app_.escRegistered);
    EXPECT_EQ(EscRegistrationError(), 0u) << "Esc is free again for other programs";
}

TEST_F(CaptureTaskInProcess, CancelledCountdownLeavesNoTickBehind) {
    app_.liveConfig.Delay = 3;
    fw::DispatchCommand(app_, fw::CommandDelayed, nullptr);
    ASSERT_EQ(app_.countdownTimer, fw::kFirstCountdownTimerId);
    SendMessageW(app_.host, WM_HOTKEY, fw::HOTKEY_ID_CANCEL, MAKELPARAM(0, VK_ESCAPE));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(app_.review, nullptr);
    EXPECT_EQ(app_.countdownTimer, 0u);
    EXPECT_EQ(EscRegistrationError(), 0u);

    fw::DispatchCommand(app_, fw::CommandDelayed, nullptr);
    ASSERT_EQ(app_.countdownTimer, fw::kFirstCountdownTimerId + 1);
    SendMessageW(app_.host, WM_TIMER, fw::kFirstCountdownTimerId, 0);  // late tick of the cancelled one
    EXPECT_EQ(app_.countdownRemaining, 3);
    SendMessageW(app_.host, WM_TIMER, fw::kFirstCountdownTimerId + 1, 0);
    EXPECT_EQ(app_.countdownRemaining, 2);
    EXPECT_EQ(app_.reviewStatus, L"延时截图：2 秒，Esc 或取消结束。");

    // The countdown window's close box cancels too.
    SendMessageW(app_.review, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(app_.review, nullptr);
    EXPECT_TRUE(fwtest::ListFiles(shots_.path(), L"*.png").empty());
}

TEST_F(CaptureTaskInProcess, CountdownRunsWithoutEscWhenAnotherProgramHoldsIt) {
    fwtest::HotkeyHolder holder(VK_ESCAPE, MOD_NOREPEAT);
    ASSERT_TRUE(holder.holding());
    app_.liveConfig.Delay = 5;
    fw::DispatchCommand(app_, fw::CommandDelayed, nullptr);
    EXPECT_EQ(app_.taskState, fw::TaskState::Requested);
    EXPECT_FALSE(app_.escRegistered);
    EXPECT_EQ(app_.reviewStatus, L"延时截图：5 秒，全局 Esc 不可用，请点击取消或关闭倒计时窗口。");
    SendMessageW(app_.host, WM_HOTKEY, fw::HOTKEY_ID_CANCEL, 0);  // not ours: ignored
    EXPECT_EQ(app_.taskState, fw::TaskState::Requested);
    SendMessageW(GetDlgItem(app_.review, fw::ReviewCloseId), BM_CLICK, 0, 0);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(holder.Release(), 0);
}

TEST_F(CaptureTaskInProcess, DelayZeroCapturesAtOnce) {
    app_.liveConfig.Delay = 0;
    app_.liveConfig.DelayMode = fw::DelayModeFullScreen;
    fw::DispatchCommand(app_, fw::CommandDelayed, nullptr);
    EXPECT_EQ(app_.review, nullptr);
    EXPECT_EQ(app_.countdownTimer, 0u);
    ASSERT_TRUE(fwtest::WaitFor([&] { return Idle() && !app_.lastSavedPath.empty(); }));
    EXPECT_EQ(app_.modeToken, L"fullscreen");
}

// In this process, because the cursor drawn is the one of the window under
// the pointer, and Wine copies only cursors of the calling process.
TEST_F(CaptureTaskInProcess, IncludedCursorChangesOnlyThePixelsAroundThePointer) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    fwtest::PatternWindow pattern(300, 200, 640, 400);
    SetForegroundWindow(pattern.hwnd());
    fwtest::MoveMouse(600, 400);
    ASSERT_TRUE(fwtest::WaitFor([] {
        CURSORINFO info = {};
        info.cbSize = sizeof(info);
        return GetCursorInfo(&info) && info.hCursor != nullptr;  // the window has set its arrow
    }));
    app_.liveConfig.IncludeCursor = true;
    fw::DispatchCommand(app_, fw::CommandFullScreen, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return Idle() && !app_.lastSavedPath.empty(); }));
    EXPECT_FALSE(app_.cursorIcon) << "the copy goes with the task";
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app_.lastSavedPath);
    ASSERT_EQ(png.hr, S_OK);

    // A cursor reaches at most 64 pixels from its hotspot.
    const fw::PixelRect around{600 - 64, 400 - 64, 600 + 64, 400 + 64};
    const auto expected = [&](int x, int y) { return pattern.ExpectedAt(x, y); };
    EXPECT_GT(fwtest::Mismatches(png, around, 0, 0, expected), 0u) << "no cursor drawn";
    size_t elsewhere = 0, translucent = 0;
    for (int y = 200; y < 600; ++y) {
        for (int x = 300; x < 940; ++x) {
            const uint32_t pixel = fwtest::PixelOf(png, x, y);
            if ((pixel >> 24) != 0xFF) ++translucent;
            const bool closeBy = x >= around.left && x < around.right && y >= around.top && y < around.bottom;
            if (!closeBy && pixel != expected(x, y)) ++elsewhere;
        }
    }
    EXPECT_EQ(elsewhere, 0u);
    EXPECT_EQ(translucent, 0u);
    CoUninitialize();
}

}  // namespace
