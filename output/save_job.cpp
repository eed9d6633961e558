/*
 * Saves the current result as a PNG on a worker thread and brings the outcome back to the UI
 * thread. StartSave hands app.saveJob to the worker, and OnSavePollTimer reads the outcome once
 * the thread has ended, so the two need no lock. A non-null app.saveThread marks a save in
 * progress and blocks a second one. Success ends the task directly or passes it to the clipboard
 * action; failure keeps the image and explains itself in the review window.
 */
#include "output/save_job.h"

#include <windows.h>
#include <objbase.h>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/message_boxes.h"
#include "app/tray_icon.h"
#include "config/file_name_pattern.h"
#include "output/clipboard_action.h"
#include "output/path_utils.h"
#include "output/png_file_publish.h"
#include "output/review_window.h"
#include "output/save_as_dialog.h"

namespace fw {
namespace {

DWORD WINAPI SaveThreadProc(void* parameter) {
    RunSaveJob(*static_cast<SaveJob*>(parameter));
    return 0;
}

}  // namespace

SaveJob MakeSaveJob(uint64_t sequence, const ImagePtr& image, const std::wstring& target, bool autoNumber,
                    bool replace) {
    SaveJob job;
    job.request.sequence = sequence;
    job.request.image = image;
    job.request.target = target;
    job.request.autoNumber = autoNumber;
    job.request.replace = replace;
    // The outcome starts out as a failure with a matching sequence. If the worker stops early, the
    // poll still recognises the job as its own and has a message to show.
    job.outcome.sequence = sequence;
    job.outcome.error = L"保存线程未能完成。当前图像仍保留，请重试或复制。";
    return job;
}

void RunSaveJob(SaveJob& job) {
    // Returns without CoUninitialize, which may only balance a successful initialisation. The
    // pre-set outcome then reports the failure.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
    try {
        job.outcome = SavePngFile(job.request);
    } catch (...) {
        // The pre-set outcome tells the user the save did not finish.
    }
    CoUninitialize();
}

void StartSave(App& app, const std::wstring& target, bool autoNumber, bool replace) {
    if (app.saveThread || !app.resultImage) return;
    if (app.savedInTask) {
        // The file exists already: only a pending copy can be retried.
        RestartClipboardAction(app);
        return;
    }
    // After an uncertain network save the file may already exist, so a second attempt needs the
    // user's consent.
    if (app.uncertain &&
        !AskYesNo(L"上次网络保存结果不确定：\r\n" + app.uncertainPath + L"\r\n请先检查目标文件，仍要再次保存？",
                  app.review)) {
        return;
    }
    auto job = std::make_unique<SaveJob>(MakeSaveJob(app.taskSequence, app.resultImage, target, autoNumber, replace));
    // The timer comes before the thread: a worker started without it would end unnoticed and leave
    // app.saveThread set, blocking later saves.
    if (!SetTimer(app.host, TIMER_SAVE_POLL, 50, nullptr)) {
        SetReviewStatus(app, L"无法创建保存状态检查，请重试或复制图片。");
        ShowReviewWindow(app);
        return;
    }
    // The thread receives a raw pointer into this job, so app.saveJob must not be reset or
    // replaced until the thread has ended.
    app.saveJob = std::move(job);
    app.saveThread.reset(CreateThread(nullptr, 0, SaveThreadProc, app.saveJob.get(), 0, nullptr));
    if (!app.saveThread) {
        // Undoes the timer and the job, so that a retry starts from a clean state.
        KillTimer(app.host, TIMER_SAVE_POLL);
        app.saveJob.reset();
        SetReviewStatus(app, L"无法创建保存线程，请重试。");
        ShowReviewWindow(app);
        return;
    }
    // Set once the worker runs, so that the review window's buttons see the save.
    SetReviewStatus(app, L"正在保存 PNG…");
}

PatternValues ResultPatternValues(const App& app) {
    PatternValues values;
    values.year = app.captureTime.wYear;
    values.month = app.captureTime.wMonth;
    values.day = app.captureTime.wDay;
    values.hour = app.captureTime.wHour;
    values.minute = app.captureTime.wMinute;
    values.second = app.captureTime.wSecond;
    values.millisecond = app.captureTime.wMilliseconds;
    // Without an image, width and height keep the defaults of PatternValues.
    if (app.resultImage) {
        values.width = app.resultImage->width;
        values.height = app.resultImage->height;
    }
    values.mode = app.modeToken;
    return values;
}

void OutputBySaveMode(App& app) {
    switch (app.taskConfig.SaveMode) {
        case SaveModeCopyOnly: StartClipboardAction(app, ClipboardImage, true, L""); break;
        case SaveModeAskPath: ShowSaveAsDialog(app); break;
        default: AutoSaveCurrentResult(app); break;
    }
}

void AutoSaveCurrentResult(App& app) {
    if (!app.resultImage || app.saveThread || app.saveDialogOpen) return;
    std::wstring name;
    try {
        name = ExpandPattern(app.taskConfig.Pattern, ResultPatternValues(app));
    } catch (...) {
        SetReviewStatus(app, L"文件名规则无效，请另存为或修改设置。");
        ShowReviewWindow(app);
        return;
    }
    // Only the pattern is the pattern's fault; any other failure of starting
    // the save goes to the window's own guard.
    StartSave(app, JoinPath(app.taskConfig.Folder, name), true, false);
}

void OnSavePollTimer(App& app) {
    // A zero timeout tests the thread without blocking the UI. While it still runs, the tick does
    // nothing and the next one looks again.
    if (!app.saveThread || WaitForSingleObject(app.saveThread.get(), 0) != WAIT_OBJECT_0) return;
    app.saveThread.reset();
    KillTimer(app.host, TIMER_SAVE_POLL);
    // Moving the job out clears the save state before any window or task call below, while the
    // local pointer keeps the outcome alive for the reference taken from it.
    std::unique_ptr<SaveJob> job = std::move(app.saveJob);
    // Drops the outcome of an earlier task: a job with sequence 7 must not change the state of
    // task 8.
    if (!job || job->outcome.sequence != app.taskSequence) return;
    const SaveOutcome& outcome = job->outcome;
    if (outcome.published) {
        app.savedInTask = true;
        app.lastSavedPath = outcome.path;
        RecordLastRegionOfResult(app);
        // A requested exit comes before the configured clipboard action, which is then skipped.
        if (app.exitRequested) {
            EndTask(app);
        } else if (app.taskConfig.AfterCopy != AfterCopyNone) {
            // The clipboard action ends the task itself.
            StartClipboardAction(app, app.taskConfig.AfterCopy == AfterCopyImage ? ClipboardImage : ClipboardSavedPath,
                                 true, L"");
        } else {
            ShowResultBalloon(app, L"已保存：" + outcome.path);
            EndTask(app);
        }
        return;
    }
    // A failed save withdraws the pending exit, so the image stays available for another attempt.
    app.exitRequested = false;
    app.uncertain = outcome.uncertain;
    if (outcome.uncertain) app.uncertainPath = outcome.path;
    std::wstring status = outcome.error;
    if (app.uncertain) status += L"\r\n目标：" + app.uncertainPath;
    status += L"\r\n当前图像仍保留。请另存为或复制。";
    SetReviewStatus(app, status);
    ShowReviewWindow(app);
}

}  // namespace fw
