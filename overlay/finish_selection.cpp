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
#include "output/clipboard_action.h"
#include "output/save_as_dialog.h"
#include "output/save_job.h"
#include "ui/settings_window.h"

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

HWND MessageOwner(const App& app) {
    return app.overlayWindows.empty() ? app.host : app.overlayWindows.front().window;
}

// Stores the selection as the persisted fixed region.
void DefineFixedRegionFromOverlay(App& app) {
    const HWND owner = MessageOwner(app);
    try {
        Config updated = app.liveConfig;
        if (!DefineFixedFromSelection(app.snapshot, app.selectionState.selection, app.taskConfig.FixedAbsolute,
                                      updated, TakeDisplaySnapshot,
                                      [owner](const std::wstring& text) { return AskYesNo(text, owner); })) {
            return;  // the user declined the absolute fallback: the overlay stays
        }
        std::wstring error;
        if (!SaveConfigFile(app, updated, owner, error)) {
            if (!error.empty()) ShowInfo(error, owner);
            return;
        }
        app.liveConfig = updated;
        SyncSettingsWithFixedRegion(app);
    } catch (const std::exception&) {
        ShowInfo(L"固定区域保存失败，请检查显示布局或重新框选。当前选区已保留。", owner);
        return;
    }
    if (app.selectionState.fixedDefinition) {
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

    // Annotating and pinning arrive with their windows; until then those
    // commands leave the overlay as it is.
    if (command == OverlayAnnotate || command == OverlayPin) return;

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
    DropClipboardAction(app);
    app.taskState = TaskState::Result;
    CloseOverlay(app);

    const int saveMode = app.taskConfig.SaveMode;
    if (command == OverlayCopy || (command == OverlayConfirm && saveMode == SaveModeCopyOnly)) {
        StartClipboardAction(app, ClipboardImage, true, L"");
        return;
    }
    if (command == OverlaySaveAs || saveMode == SaveModeAskPath) {
        ShowSaveAsDialog(app);
        return;
    }
    AutoSaveCurrentResult(app);
}

}  // namespace fw
