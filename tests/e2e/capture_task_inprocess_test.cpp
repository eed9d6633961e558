// The capture task driven in this process, where its state can be read: the
// application object, a real host window and the real screen.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <wtsapi32.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/delayed_capture.h"
#include "app/exit_handling.h"
#include "app/host_ids.h"
#include "app/host_window.h"
#include "app/tray_menu.h"
#include "app/window_classes.h"
#include "capture/fixed_region.h"
#include "capture/pixel_budget.h"
#include "capture/pixel_rect.h"
#include "hotkey_holder.h"
#include "overlay/finish_selection.h"
#include "overlay/overlay_window.h"
#include "ui/settings_window.h"
#include "input.h"
#include "message_box_watcher.h"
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

const wchar_t kCaptureFailed[] =
    L"无法完成截图。可能是显示布局正在变化、桌面不可访问或像素缓冲超过 256 MiB。请减小屏幕范围后重试。";

// Without an overlay there is no selection to shrink: a result that cannot be
// composed must end the task, or every later request would be refused as busy.
TEST_F(CaptureTaskInProcess, ResultThatCannotBeComposedWithoutOverlayEndsTheTask) {
    const fw::PixelRect screen = fw::TakeDisplaySnapshot().monitors.front().rect;
    const uint64_t screenBytes = uint64_t(screen.Width()) * uint64_t(screen.Height()) * 4;
    {
        // Room for reading the screen, none for the image composed from it.
        fw::BudgetReservation held;
        held.reserve(static_cast<uint32_t>(fw::kPixelBudgetLimit - fw::PixelBudget::Outstanding() - screenBytes -
                                           (1u << 20)));
        fwtest::MessageBoxWatcher boxes;
        fw::DispatchCommand(app_, fw::CommandFullScreen, nullptr);
        ASSERT_TRUE(fwtest::WaitFor([&] { return !boxes.Seen().empty() && Idle(); }));
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{kCaptureFailed});
        EXPECT_TRUE(app_.overlayWindows.empty());
        EXPECT_FALSE(app_.resultImage);
    }
    fw::DispatchCommand(app_, fw::CommandFullScreen, nullptr);
    EXPECT_TRUE(fwtest::WaitFor([&] { return Idle() && !app_.lastSavedPath.empty(); }));
}

// A failure while closing must still end the program: otherwise it would run
// on invisibly and every later start would give way to it.
TEST_F(CaptureTaskInProcess, FailedCloseStillEndsTheProgram) {
    struct Case {
        UINT message;
        bool ends;
    };
    const Case cases[] = {{WM_COMMAND, false}, {WM_CLOSE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const HWND host = app_.host;
        fw::GuardedHostMessage(app_, host, c.message, 0, 0,
                               [](LRESULT*) -> bool { throw std::runtime_error("failed on the way"); });
        MSG quit;
        EXPECT_EQ(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, c.ends);
        EXPECT_EQ(app_.exitRequested, c.ends);
        EXPECT_EQ(IsWindow(host) == FALSE, c.ends);
        EXPECT_EQ(app_.host == nullptr, c.ends);
    }
}

// The exit question of a running countdown: the countdown reaching zero while
// it is open must neither take the question away nor drop the exit.
TEST_F(CaptureTaskInProcess, ExitChosenDuringACountdownIsCarriedOut) {
    app_.liveConfig.Delay = 2;
    app_.liveConfig.DelayMode = fw::DelayModeFullScreen;
    fw::DispatchCommand(app_, fw::CommandDelayed, nullptr);
    ASSERT_NE(app_.review, nullptr);
    const HWND host = app_.host;
    const UINT_PTR timer = app_.countdownTimer;
    fwtest::MessageBoxWatcher boxes(IDYES);
    boxes.OnOpen([&](HWND) {
        for (int tick = 0; tick < 3; ++tick) SendMessageW(host, WM_TIMER, timer, 0);
    });
    SendMessageW(host, WM_CLOSE, 0, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{L"结束当前任务并退出 Fernwick？已保存的文件会保留。"});
    EXPECT_TRUE(app_.exitRequested);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(IsWindow(host));
    app_.host = nullptr;
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_TRUE(fwtest::ListFiles(shots_.path(), L"*.png").empty());
}

// The questions a capture asks when its target is unusable: a lock while one
// is open ends the task, and a Yes afterwards must not bring it back.
TEST_F(CaptureTaskInProcess, AnswerAfterTheTaskEndedStartsNothing) {
    struct Case {
        int command;
        const wchar_t* question;
    };
    const Case cases[] = {
        {fw::CommandCurrentWindow, L"原前台窗口已失效。现在框选截图？进入框选后也可按 Space 选择窗口。"},
        {fw::CommandLastRegion, L"上次区域不可用。现在重新框选截图？"},
        {fw::CommandFixedRegion,
         L"固定区域未定义或已因显示布局变化而失效。现在画框重新定义？此操作仅保存区域，不生成截图。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        fwtest::MessageBoxWatcher boxes(IDYES);
        const HWND host = app_.host;
        boxes.OnOpen([&](HWND) { SendMessageW(host, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0); });
        app_.taskConfig = app_.liveConfig;
        app_.targetWindow = nullptr;
        ++app_.taskSequence;
        app_.taskState = fw::TaskState::Requested;
        fw::BeginCapture(app_, c.command);
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{c.question});
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(app_.overlayWindows.empty());
        EXPECT_FALSE(app_.selectionState.fixedDefinition);
        fw::EndTask(app_);
    }
}

// One validity check: the tray menu offers 固定区域快截 exactly when the
// settings window shows the region as available, and the hotkey's command on
// a region the menu greys asks what an undefined region asks.
TEST_F(CaptureTaskInProcess, TheMenuGreysTheFixedRegionExactlyWhenTheSettingsShowItInvalid) {
    const fw::DisplaySnapshot now = fw::TakeDisplaySnapshot();
    const fw::FixedRegion usable = fw::DefineFixedRegion(now, {10, 20, 110, 90}, true);
    fw::FixedRegion otherLayout = usable;  // defined before a monitor's DPI changed
    otherLayout.signature += L"|dpi 144";
    fw::FixedRegion displayGone = usable;
    displayGone.absolute = false;
    displayGone.identity = L"\\\\?\\DISPLAY#Gone#0000|";
    displayGone.anchor = now.monitors.front().rect;
    displayGone.dpi = now.monitors.front().dpi;
    const struct {
        const char* name;
        fw::FixedRegion region;
        bool offered;
        const wchar_t* status;
    } cases[] = {
        {"undefined", fw::FixedRegion(), false, L"固定区域：未定义"},
        {"usable", usable, true, L"固定区域可用："},
        {"absolute, layout changed", otherLayout, false, L"固定区域已失效："},
        {"anchored, display gone", displayGone, false, L"固定区域已失效："},
    };
    fw::OpenSettings(app_);
    ASSERT_NE(app_.settings.window, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::StoreFixedRegion(app_.liveConfig, c.region);
        fw::RefreshSettingsStatus(app_);
        wchar_t status[256] = {};
        GetDlgItemTextW(app_.settings.window, fw::SettingsFixedStatus, status, 256);
        EXPECT_EQ(std::wstring(status).rfind(c.status, 0), 0u) << testing::PrintToString(std::wstring(status));
        EXPECT_EQ(ItemEnabled(app_, fw::CommandFixedRegion), c.offered);

        fwtest::MessageBoxWatcher boxes(IDNO);
        fw::DispatchCommand(app_, fw::CommandFixedRegion, nullptr);
        ASSERT_TRUE(fwtest::WaitFor([&] { return Idle() && (c.offered ? !app_.lastSavedPath.empty() : !boxes.Seen().empty()); }));
        if (c.offered) {
            EXPECT_TRUE(boxes.Texts().empty());
            app_.lastSavedPath.clear();
        } else {
            EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{
                                         L"固定区域未定义或已因显示布局变化而失效。现在画框重新定义？此操作仅保存区域，不生成截图。"});
        }
    }
    DestroyWindow(app_.settings.window);
}

// At the end of the session the running save is given time to finish, so its
// PNG is written; a save that never finishes does not hold the session.
TEST_F(CaptureTaskInProcess, SessionEndWaitsForTheRunningSaveButNotForever) {
    struct Case {
        const char* name;
        bool finishes;
    };
    for (const Case& c : {Case{"finishing", true}, Case{"stuck", false}}) {
        SCOPED_TRACE(c.name);
        app_.saveThread.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));  // stands for the worker
        std::atomic<bool> written{false};
        std::thread worker([&] {
            if (!c.finishes) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            written = true;
            SetEvent(app_.saveThread.get());
        });
        SendMessageW(app_.host, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        EXPECT_EQ(written.load(), c.finishes);
        worker.join();
        app_.saveThread.reset();
    }
}

// The box saying a selection's result cannot be made must show above the
// topmost overlay, which would otherwise look frozen; while it is open no
// overlay takes input, and afterwards the selection is still there to shrink.
TEST_F(CaptureTaskInProcess, ResultFailureOfASelectionShowsAboveTheOverlay) {
    fw::DispatchCommand(app_, fw::CommandRegion, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !app_.overlayWindows.empty(); }));
    const fw::PixelRect selection{100, 100, 300, 200};
    app_.selectionState.selection = selection;
    {
        fw::BudgetReservation held;
        held.reserve(static_cast<uint32_t>(fw::kPixelBudgetLimit - fw::PixelBudget::Outstanding() - 4096));
        fwtest::MessageBoxWatcher boxes;
        std::atomic<bool> busyWhileOpen{false};
        const HWND overlay = app_.overlayWindows.front().window;
        boxes.OnOpen([&](HWND) {
            busyWhileOpen = app_.selectionState.busy;
            // A right-click on an overlay would drop the selection.
            SendMessageW(overlay, WM_RBUTTONUP, 0, MAKELPARAM(150, 150));
        });
        fw::RunOverlayCommand(app_, fw::OverlayConfirm);
        const std::vector<fwtest::SeenBox> seen = boxes.Seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, L"结果图分配失败或超出像素预算；请缩小选区重试。");
        EXPECT_EQ(seen[0].owner, app_.host);
        EXPECT_TRUE(seen[0].topmost);
        EXPECT_TRUE(busyWhileOpen);
    }
    EXPECT_EQ(app_.taskState, fw::TaskState::Capturing);
    EXPECT_FALSE(app_.selectionState.busy);
    EXPECT_EQ(app_.selectionState.selection, selection);
    EXPECT_FALSE(app_.overlayWindows.empty());
    fw::CancelTask(app_);
    EXPECT_TRUE(Idle());
}

// Each overlay frame is painted off screen and reaches the screen in one copy:
// what the screen shows is the off-screen frame, pixel for pixel.
TEST_F(CaptureTaskInProcess, OverlayFrameIsPaintedOffScreenThenShown) {
    fwtest::PatternWindow pattern(200, 150, 600, 400);
    fw::DispatchCommand(app_, fw::CommandRegion, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !app_.overlayWindows.empty(); }));
    app_.selectionState.selection = {300, 200, 700, 450};
    app_.selectionState.cursor = {900, 500};
    const fw::OverlayWindowEntry& entry = app_.overlayWindows.front();
    fw::RepaintOverlays(app_);
    UpdateWindow(entry.window);
    ASSERT_TRUE(entry.frame);
    HDC frame = entry.frame->dc();
    ASSERT_NE(frame, nullptr);
    const fw::PixelRect monitor = entry.capture->captured;
    ASSERT_TRUE(fwtest::WaitFor([&] {
        fw::ScopedScreenDc screen;
        size_t differing = 0;
        for (int y = monitor.top; y < monitor.bottom; y += 37) {
            for (int x = monitor.left; x < monitor.right; x += 41) {
                if (GetPixel(screen.get(), x, y) != GetPixel(frame, x - monitor.left, y - monitor.top)) ++differing;
            }
        }
        return differing == 0;
    }));
    fw::CancelTask(app_);
}

// While a question of the fixed-region path is open (here: the settings file
// could not be read at start), no overlay takes input; a No leaves the file
// and the selection as they were.
TEST_F(CaptureTaskInProcess, FixedRegionQuestionKeepsEveryOverlayBusy) {
    app_.configPath = shots_ / L"Fernwick.ini";
    fwtest::WriteFileBytes(app_.configPath, "kept as it was");
    app_.configUnreadable = true;
    fw::DispatchCommand(app_, fw::CommandDefineFixed, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !app_.overlayWindows.empty(); }));
    const fw::PixelRect selection{120, 110, 420, 330};
    app_.selectionState.selection = selection;
    fwtest::MessageBoxWatcher boxes(IDNO);
    std::atomic<bool> busyWhileOpen{false};
    std::vector<HWND> overlays;
    for (const fw::OverlayWindowEntry& entry : app_.overlayWindows) overlays.push_back(entry.window);
    boxes.OnOpen([&](HWND) {
        busyWhileOpen = app_.selectionState.busy;
        for (HWND overlay : overlays) SendMessageW(overlay, WM_RBUTTONUP, 0, MAKELPARAM(150, 150));
    });
    fw::RunOverlayCommand(app_, fw::OverlayConfirm);
    EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{L"配置文件启动时无法读取，保存将用当前设置覆盖它。仍要保存？"});
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(app_.selectionState.busy);
    EXPECT_EQ(app_.taskState, fw::TaskState::Capturing);
    EXPECT_EQ(app_.selectionState.selection, selection);
    EXPECT_EQ(fwtest::ReadFileBytes(app_.configPath), "kept as it was");
    EXPECT_FALSE(app_.liveConfig.FixedValid);
    fw::CancelTask(app_);
}

}  // namespace
