#include "output/clipboard_action.h"

#include <windows.h>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/tray_icon.h"
#include "output/review_window.h"

namespace fw {
namespace {

ClipboardResult AttemptPending(App& app) {
    switch (app.clipboard.action) {
        case ClipboardImage:
            if (!app.resultImage) return ClipboardResult::Failed;
            return CopyImageToClipboard(app.host, *app.resultImage);
        case ClipboardSavedPath: return CopyTextToClipboard(app.host, app.lastSavedPath);
        case ClipboardText: return CopyTextToClipboard(app.host, app.clipboard.text);
        default: return ClipboardResult::Failed;
    }
}

void Succeeded(App& app) {
    KillTimer(app.host, TIMER_CLIPBOARD_RETRY);
    const ClipboardPending done = std::move(app.clipboard);
    app.clipboard = ClipboardPending();
    if (done.action == ClipboardImage && !app.savedInTask) {
        // The output of this capture succeeded: as after a save, once per task.
        RecordLastRegionOfResult(app);
    }
    if (done.showResult) {
        ShowResultBalloon(app, app.savedInTask ? L"PNG 已保存，剪贴板操作完成。" : L"图片已复制到剪贴板。");
        EndTask(app);
    } else {
        ShowTrayBalloon(L"已复制颜色：" + done.text, false);
    }
}

void GaveUp(App& app) {
    KillTimer(app.host, TIMER_CLIPBOARD_RETRY);
    if (app.clipboard.showResult) {
        // The action stays pending: that is what offers "重试复制".
        SetReviewStatus(app, app.savedInTask ? L"PNG 已保存；剪贴板暂不可用。点击“重试复制”，不会重新保存文件。"
                                             : L"剪贴板暂不可用。结果仍保留，可重试复制或保存。");
        ShowReviewWindow(app);
    } else {
        app.clipboard = ClipboardPending();
        ShowTrayBalloon(L"剪贴板被占用，未能复制颜色。", true);
    }
}

// Nothing stays pending: "重试复制" could never succeed.
void TooLargeForClipboard(App& app) {
    KillTimer(app.host, TIMER_CLIPBOARD_RETRY);
    const bool showResult = app.clipboard.showResult;
    app.clipboard = ClipboardPending();
    if (!showResult) return;
    SetReviewStatus(app, L"图像太大，无法放入剪贴板。结果仍保留，可保存或另存为。");
    ShowReviewWindow(app);
}

void RunRetryStep(App& app) {
    ClipboardStep step;
    try {
        step = ClipboardRetryStep(app.clipboard, GetTickCount(), [&] { return AttemptPending(app); });
    } catch (...) {
        // The budget refusal goes to the calling window's handler; no tick
        // may keep running for a run that has ended this way.
        KillTimer(app.host, TIMER_CLIPBOARD_RETRY);
        if (!app.clipboard.showResult) app.clipboard = ClipboardPending();
        throw;
    }
    switch (step) {
        case ClipboardStep::Succeeded: Succeeded(app); break;
        case ClipboardStep::RetryLater:
            if (!SetTimer(app.host, TIMER_CLIPBOARD_RETRY, kClipboardRetryPeriodMs, nullptr)) GaveUp(app);
            break;
        case ClipboardStep::GaveUp: GaveUp(app); break;
        case ClipboardStep::TooLarge: TooLargeForClipboard(app); break;
    }
}

}  // namespace

void StartClipboardAction(App& app, ClipboardAction action, bool showResult, const std::wstring& text) {
    if (SaveRunning(app) || app.saveDialogOpen) return;
    BeginClipboardRun(app.clipboard, action, showResult, text, GetTickCount());
    if (app.resultImage && showResult) ShowReviewWindow(app);
    RunRetryStep(app);
}

void RestartClipboardAction(App& app) {
    if (!app.clipboard.Pending()) return;
    const ClipboardPending pending = app.clipboard;
    StartClipboardAction(app, pending.action, true, pending.text);
}

void OnClipboardRetryTimer(App& app) {
    if (!app.clipboard.Pending()) {
        KillTimer(app.host, TIMER_CLIPBOARD_RETRY);
        return;
    }
    if (app.saveDialogOpen) {
        // A success now would end the task under the open dialog. The run
        // stops here and stays pending, so "重试复制" offers it afterwards.
        GaveUp(app);
        return;
    }
    RunRetryStep(app);
}

void DropClipboardAction(App& app) {
    KillTimer(app.host, TIMER_CLIPBOARD_RETRY);
    app.clipboard = ClipboardPending();
}

}  // namespace fw
