#include "pin/pin_output.h"

#include <windows.h>

#include "app/app.h"
#include "app/tray_icon.h"
#include "output/clipboard_action.h"
#include "output/save_as_dialog.h"
#include "pin/pin_window.h"

namespace fw {

void StartPinOutput(App& app, const PinWindow& pin, PinOutput output) {
    if (app.taskState != TaskState::Idle) {
        ShowTrayBalloon(L"请先完成当前截图任务。", true);
        return;
    }
    app.taskConfig = app.liveConfig;
    ++app.taskSequence;
    app.taskState = TaskState::Result;
    app.resultImage = pin.image;
    app.savedInTask = false;
    // A pin has no region of the current layout: outputting it must leave the
    // remembered last region as it was.
    app.lastRegionRecorded = true;
    app.modeToken = L"pin";
    GetLocalTime(&app.captureTime);
    if (output == PinOutput::Copy) {
        StartClipboardAction(app, ClipboardImage, true, L"");
    } else {
        ShowSaveAsDialog(app);
    }
}

}  // namespace fw
