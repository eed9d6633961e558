/*
 * Runs the countdown between a delayed capture's request and its start. StartCountdown takes Esc,
 * shows the text and starts the timer; ticks lower the count until BeginCapture takes over.
 * StopCountdown undoes the timer and the hotkey, and may be called when neither is active.
 */
#include "app/delayed_capture.h"

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/message_boxes.h"
#include "output/review_window.h"
#include "record/gif_recorder.h"

namespace fw {
namespace {

void ReleaseEscHotkey(App& app) {
    // If unregistering fails the flag stays set, so StartCountdown does not register the same
    // hotkey again.
    if (app.escRegistered && UnregisterHotKey(app.host, HOTKEY_ID_CANCEL)) app.escRegistered = false;
    // A press queued before the release must not cancel whatever comes next.
    MSG pending;
    while (PeekMessageW(&pending, app.host, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
    }
}

void ShowCountdown(App& app) { SetReviewStatus(app, CountdownText(app.countdownRemaining, app.escRegistered)); }

}  // namespace

std::wstring CountdownText(int remaining, bool escRegistered) {
    return L"延时截图：" + std::to_wstring(remaining) + L" 秒，" +
           (escRegistered ? L"Esc 或取消结束。" : L"全局 Esc 不可用，请点击取消或关闭倒计时窗口。");
}

int CommandForDelayMode(int delayMode) {
    switch (delayMode) {
        case DelayModeRegion: return CommandRegion;
        case DelayModeWindow: return CommandCurrentWindow;
        // Any other value falls back to the full screen.
        default: return CommandFullScreen;
    }
}

void StartCountdown(App& app) {
    app.countdownRemaining = app.taskConfig.Delay;
    app.countdownMode = app.taskConfig.DelayMode;
    app.taskState = TaskState::Requested;
    ReleaseEscHotkey(app);
    // Must precede ShowCountdown, whose text tells the user whether Esc works.
    if (!app.escRegistered) app.escRegistered = RegisterHotKey(app.host, HOTKEY_ID_CANCEL, MOD_NOREPEAT, VK_ESCAPE);
    ShowReviewWindow(app);
    ShowCountdown(app);
    // A fresh id per countdown: a tick of a killed one can never pass for this one's.
    ++app.lastCountdownId;
    app.countdownTimer = SetTimer(app.host, app.lastCountdownId, 1000, nullptr);
    if (app.countdownTimer == 0) {
        EndTask(app);
        ShowInfo(L"无法创建倒计时，请使用即时截图。");
    }
}

void OnCountdownTick(App& app, UINT_PTR timerId) {
    // A delay of 3 shows 3, 2, 1 and captures on the third tick. The test for less than 1 keeps
    // later ticks from starting a second capture while BeginCapture waits for a menu to close.
    if (timerId != app.countdownTimer || app.taskState != TaskState::Requested || app.countdownRemaining < 1) return;
    // The tick is dropped, not made up for later, so the countdown lasts longer by the time the
    // question is open.
    if (app.exitQuestionOpen) return;
    --app.countdownRemaining;
    if (app.countdownRemaining > 0) {
        ShowCountdown(app);
        return;
    }
    const int command = CommandForDelayMode(app.countdownMode);
    if (command == CommandCurrentWindow) {
        // The window in front now, not the one in front when the countdown began.
        SetCaptureTarget(app, CaptureTargetWindow(app));
    }
    // The timer is still running here; BeginCapture stops it through StopCountdown.
    BeginCapture(app, command);
}

void OnCancelHotkey(App& app) {
    // A running recording takes Esc before the cancel below is considered.
    if (app.record.running && app.escRegistered) {
        OnRecordEscape(app);
        return;
    }
    if ((app.taskState == TaskState::Requested || app.scroll.running) && app.escRegistered) CancelTask(app);
}

void StopCountdown(App& app) {
    if (app.countdownTimer != 0) {
        KillTimer(app.host, app.countdownTimer);
        app.countdownTimer = 0;
    }
    // Done even without a timer, because scrolling and recording also act on Esc while it is
    // registered.
    ReleaseEscHotkey(app);
}

}  // namespace fw
