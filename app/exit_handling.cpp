#include "app/exit_handling.h"

#include "app/app.h"
#include "app/capture_task.h"
#include "app/tray_icon.h"
#include "editor/annotation_document.h"
#include "editor/editor_window.h"
#include "output/review_window.h"
#include "ui/settings_window.h"
#include "ui/window_placement.h"

namespace fw {

namespace {

struct ExitQuestion {
    HWND owner;
    const wchar_t* text;
    UINT defaultButton;
};

// Marks the user has drawn and not yet saved are named, and kept unless
// the user says otherwise.
ExitQuestion ExitQuestionFor(const App& app) {
    if (app.editor.window && app.editor.document && IsModified(*app.editor.document, app.resultImage)) {
        return {app.editor.window, L"放弃当前标注并退出 Fernwick？", MB_DEFBUTTON2};
    }
    return {app.review ? app.review : app.host, L"结束当前任务并退出 Fernwick？已保存的文件会保留。", MB_DEFBUTTON1};
}

}  // namespace

void RequestExit(App& app) {
    if (app.saveDialogOpen) {
        if (app.review) SetForegroundWindow(GetLastActivePopup(app.review));
        BringEditorToFront(app);
        return;
    }
    if (app.taskState != TaskState::Idle && !SaveRunning(app)) {
        // The countdown holds still while the question is open, so that the
        // capture at zero cannot take the question's owner away.
        app.exitQuestionOpen = true;
        const ExitQuestion question = ExitQuestionFor(app);
        const int answer = MessageBoxW(question.owner, question.text, L"Fernwick",
                                       MB_YESNO | MB_ICONQUESTION | question.defaultButton);
        app.exitQuestionOpen = false;
        // No answer at all when something else ended the task and took the
        // box's owner with it: nothing is left to ask about, so the exit stands.
        const bool taskGone = answer == 0 && app.taskState == TaskState::Idle;
        if ((answer != IDYES && !taskGone) || app.exitRequested) return;
    }
    app.exitRequested = true;
    if (app.settings.window) {
        DestroyWindow(app.settings.window);
        app.settings.window = nullptr;
    }
    if (!SaveRunning(app)) {
        EndTask(app);
        return;
    }
    SetReviewStatus(app, L"正在完成保存，随后退出…");
    ShowReviewWindow(app);
}

void ExitAfterFailedClose(App& app) {
    app.exitRequested = true;
    app.exitQuestionOpen = false;
    RemoveTrayIcon(app);
    if (app.host) {
        const HWND host = app.host;
        app.host = nullptr;
        DestroyWindow(host);
    }
    PostQuitMessage(0);
}

void WithdrawExit(App& app) {
    if (!SaveRunning(app) || !app.exitRequested) return;
    app.exitRequested = false;
    SetReviewStatus(app, L"已撤回退出，正在保存 PNG…");
    ShowReviewWindow(app);
}

void OnDisplayChange(App& app) {
    // A window left on a monitor that shrank or went away would keep its
    // buttons out of reach.
    KeepDialogsInWorkArea(app);
    // A selection drawn on a frozen picture of another layout would capture the
    // wrong pixels. A failing snapshot throws to the host's guard and cancels nothing.
    if (app.taskState == TaskState::Capturing && TakeDisplaySnapshot().signature != app.snapshot.signature) {
        CancelTask(app);
        ShowTrayBalloon(L"显示布局已变化，本次框选已取消。", false);
    }
    RefreshSettingsStatus(app);
}

bool SessionEventCancelsCapture(WPARAM event) { return event <= 7 && ((0xD4u >> event) & 1u) != 0; }

void OnSessionChange(App& app, WPARAM event) {
    if (SessionEventCancelsCapture(event) &&
        (app.taskState == TaskState::Requested || app.taskState == TaskState::Capturing)) {
        CancelTask(app);
    }
}

LRESULT OnPowerBroadcast(App& app, WPARAM event) {
    if (event == PBT_APMSUSPEND && (app.taskState == TaskState::Requested || app.taskState == TaskState::Capturing)) {
        CancelTask(app);
    }
    return TRUE;
}

void OnEndSession(App& app, bool ending) {
    if (!ending) return;
    RemoveTrayIcon(app);
    // The process may be ended as soon as this returns.
    if (SaveRunning(app)) WaitForSingleObject(app.saveThread.get(), kEndSessionSaveWaitMs);
}

}  // namespace fw
