#include "overlay/finish_selection.h"

#include <new>
#include <stdexcept>

#include "app/app.h"
#include "app/config_save.h"
#include "app/capture_task.h"
#include "app/message_boxes.h"
#include "app/tray_icon.h"
#include "capture/fixed_region.h"
#include "config/config_writer.h"
#include "editor/editor_window.h"
#include "output/clipboard_action.h"
#include "output/save_as_dialog.h"
#include "output/review_window.h"
#include "output/save_job.h"
#include "overlay/selection_geometry.h"
#include "pin/pin_window.h"
#include "record/gif_recorder.h"
#include "scroll/scroll_capture.h"
#include "ui/settings_window.h"

namespace fw {
namespace {

// Keeps every overlay from taking input while a box of this task is open, and
// clears the flag on every way out, including exceptions; but only for the
// same task: one begun while a box was open keeps its own state.
class BusyScope {
public:
    explicit BusyScope(App& app) : app_(app), sequence_(app.taskSequence) { app_.selectionState.busy = true; }
    ~BusyScope() {
        if (SameTask()) app_.selectionState.busy = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    bool SameTask() const { return app_.taskSequence == sequence_ && app_.taskState == TaskState::Capturing; }

private:
    App& app_;
    const uint64_t sequence_;
};

HWND MessageOwner(const App& app) {
    return app.overlayWindows.empty() ? app.host : app.overlayWindows.front().window;
}

// Stores the selection as the persisted fixed region.
void DefineFixedRegionFromOverlay(App& app) {
    const HWND owner = MessageOwner(app);
    BusyScope busy(app);
    const PixelRect selection = app.selectionState.selection;
    const bool fixedDefinition = app.selectionState.fixedDefinition;
    try {
        Config updated = app.liveConfig;
        if (!DefineFixedFromSelection(app.snapshot, selection, app.taskConfig.FixedAbsolute, updated,
                                      TakeDisplaySnapshot, [owner, &busy](const std::wstring& text) {
                                          return AskYesNo(text, owner) && busy.SameTask();
                                      })) {
            return;  // the user declined the absolute fallback: the overlay stays
        }
        std::wstring error;
        if (!SaveConfigFile(app, updated, owner, error)) {
            if (!error.empty() && busy.SameTask()) ShowInfo(error, owner);
            return;
        }
        app.liveConfig = updated;
        SyncSettingsWithFixedRegion(app);
    } catch (const std::exception&) {
        if (busy.SameTask()) ShowInfo(L"固定区域保存失败，请检查显示布局或重新框选。当前选区已保留。", owner);
        return;
    }
    if (!busy.SameTask()) return;  // saved; the task it came from has gone meanwhile
    if (fixedDefinition) {
        EndTask(app);
        ShowTrayBalloon(L"固定区域已保存。可用固定区域热键直接截图。", false);
    } else {
        ShowTrayBalloon(L"已设为固定区域；当前截图可继续调整和输出。", false);
    }
}

}  // namespace

void FinishSelection(App& app, int command) {
    if (app.taskState != TaskState::Capturing || app.selectionState.busy || app.selectionState.selection.Empty()) return;
    if (command == OverlayFixed || app.selectionState.fixedDefinition) {
        DefineFixedRegionFromOverlay(app);
        return;
    }
    if (command == OverlayScroll || (command == OverlayConfirm && app.scroll.startOnConfirm)) {
        StartScrollCapture(app);
        return;
    }
    if (command == OverlayRecord || (command == OverlayConfirm && app.record.startOnConfirm)) {
        StartRecording(app);
        return;
    }
    app.modeToken = SelectionModeWord(app.selectionState, app.modeToken);

    if (TakeDisplaySnapshot().signature != app.snapshot.signature) {
        EndTask(app);
        ShowInfo(L"显示布局已变化，请重新截图。", app.host);
        return;
    }
    {
        BusyScope busy(app);
        try {
            app.resultImage = ComposeCapture(app.captures, app.selectionState.selection, app.cursorIcon.get(), app.cursorPosition.x,
                                             app.cursorPosition.y);
        } catch (const std::bad_alloc&) {
            app.resultImage.reset();
        } catch (const std::runtime_error&) {
            app.resultImage.reset();
        }
        if (!app.resultImage) {
            // Without an overlay (full screen, window, fixed or last region)
            // there is no selection to shrink: the task must end, or it would
            // refuse every later capture.
            if (app.overlayWindows.empty()) {
                FailCapture(app);
                return;
            }
            ShowInfoOnTop(L"结果图分配失败或超出像素预算；请缩小选区重试。", app.host);
            return;
        }
        app.resultRect = app.selectionState.selection;
    }
    DropClipboardAction(app);
    app.taskState = TaskState::Result;
    CloseOverlay(app);
    if (command == OverlayAnnotate) {
        // The pins stay hidden while the capture is being annotated.
        OpenEditor(app, app.resultImage);
        return;
    }

    ShowPinsAfterCapture(app);
    if (command == OverlayPin) {
        // A pin that cannot be made leaves the result for the review window.
        if (CreatePin(app, app.resultImage, app.resultRect)) {
            EndTask(app);
        } else {
            ShowReviewWindow(app);
        }
        return;
    }
    if (command == OverlayCopy) {
        StartClipboardAction(app, ClipboardImage, true, L"");
    } else if (command == OverlaySaveAs) {
        ShowSaveAsDialog(app);
    } else {
        OutputBySaveMode(app);
    }
}

}  // namespace fw
