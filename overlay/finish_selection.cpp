#include "overlay/finish_selection.h"

#include <new>
#include <stdexcept>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/message_boxes.h"
#include "output/review_window.h"
#include "output/save_job.h"

namespace fw {
namespace {

// Clears the busy flag on every way out, including exceptions.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

void FinishSelection(App& app, int command) {
    if (app.taskState != TaskState::Capturing || app.selectionState.busy || app.selectionState.selection.Empty()) return;

    if (TakeDisplaySnapshot().signature != app.snapshot.signature) {
        EndTask(app);
        ShowInfo(L"显示布局已变化，请重新截图。", app.host);
        return;
    }
    {
        BusyScope busy(app.selectionState.busy);
        try {
            app.resultImage = ComposeCapture(app.captures, app.selectionState.selection, app.cursorIcon.get(), app.cursorPosition.x,
                                             app.cursorPosition.y);
        } catch (const std::bad_alloc&) {
            app.resultImage.reset();
        } catch (const std::runtime_error&) {
            app.resultImage.reset();
        }
        if (!app.resultImage) {
            ShowInfo(L"结果图分配失败或超出像素预算；请缩小选区重试。", app.host);
            return;
        }
        app.resultRect = app.selectionState.selection;
    }
    app.taskState = TaskState::Result;
    CloseOverlay(app);

    const bool automaticSave = command == OverlayConfirm && app.taskConfig.SaveMode == SaveModeAuto;
    if (automaticSave) {
        AutoSaveCurrentResult(app);
        return;
    }
    // Copying, save-as, annotating and pinning arrive with their windows; until
    // then the result is kept in the review window rather than dropped.
    SetReviewStatus(app, L"截图已完成，但所选输出方式暂不可用。请关闭此窗口，或在设置中改为自动保存 PNG。");
    ShowReviewWindow(app);
}

}  // namespace fw
