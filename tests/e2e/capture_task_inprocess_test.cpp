// The capture task driven in this process, where its state can be read: the
// application object, a real host window and the real screen.
#include <gtest/gtest.h>
#include <windows.h>
#include <wtsapi32.h>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/tray_menu.h"
#include "app/window_classes.h"
#include "test_support.h"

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

}  // namespace

#include "app/exit_handling.h"

namespace {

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

}  // namespace
