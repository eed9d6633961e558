#include "app/capture_task.h"

#include <shellapi.h>

#include "app/app.h"
#include "app/exit_handling.h"
#include "app/host_ids.h"
#include "app/tray_icon.h"
#include "ui/settings_window.h"

namespace fw {
namespace {

DWORD WindowProcess(HWND window) {
    DWORD pid = 0;
    if (window) GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Stand-in until window bounds are computed from the frame: a visible,
// non-minimised top-level window of another program.
bool IsCaptureTarget(HWND window) {
    return window && IsWindow(window) && IsWindowVisible(window) && !IsIconic(window) &&
           WindowProcess(window) != GetCurrentProcessId();
}

void BringReviewToFront(const App& app) {
    if (app.review) SetForegroundWindow(GetLastActivePopup(app.review));
}

}  // namespace

bool SaveRunning(const App&) { return false; }

HWND CaptureTargetWindow(const App& app) {
    HWND foreground = GetForegroundWindow();
    if (IsCaptureTarget(foreground)) return foreground;
    if (app.rememberedForeground && WindowProcess(app.rememberedForeground) == app.rememberedProcess &&
        IsCaptureTarget(app.rememberedForeground)) {
        return app.rememberedForeground;
    }
    return nullptr;
}

void TrackForeground(App& app) {
    HWND foreground = GetForegroundWindow();
    if (IsCaptureTarget(foreground)) {
        app.rememberedForeground = foreground;
        app.rememberedProcess = WindowProcess(foreground);
    }
}

void OnForegroundChanged(App& app) {
    TrackForeground(app);
    HWND foreground = GetForegroundWindow();
    if (app.taskState == TaskState::Capturing && foreground && WindowProcess(foreground) != GetCurrentProcessId() &&
        !app.overlayClosing) {
        CancelTask(app);
    }
}

void DispatchCommand(App& app, int command, HWND target) {
    if (app.saveDialogOpen) {
        BringReviewToFront(app);
        return;
    }
    switch (command) {
        case CommandExit: RequestExit(app); return;
        case CommandTogglePins:
        case CommandCloseAllPins:
        case CommandNotices: return;  // their windows do not exist yet
        case CommandSettings: OpenSettings(app); return;
        case CommandShowLastFile:
            if (!app.lastSavedPath.empty()) {
                const std::wstring parameters = L"/select,\"" + app.lastSavedPath + L"\"";
                ShellExecuteW(app.host, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
            }
            return;
        case CommandOpenFolder:
            ShellExecuteW(app.host, L"open", app.liveConfig.Folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            return;
        default: break;
    }

    if (app.taskState != TaskState::Idle) {
        ShowTrayBalloon(L"已有截图任务。请完成或取消后再试。", false);
        BringReviewToFront(app);
        return;
    }
    bool presetFromFixed = false;
    if (command == CommandDefineFixedPreset) {
        command = CommandDefineFixed;
        presetFromFixed = true;
    }
    if (command < CommandRegion || command > CommandDefineFixed) return;
    if (app.coordinates) {
        SetForegroundWindow(app.coordinates);
        return;
    }
    if (!target) target = CaptureTargetWindow(app);
    app.targetWindow = target;
    app.targetProcess = WindowProcess(target);
    app.presetFromFixed = presetFromFixed;
    app.taskConfig = app.liveConfig;
    ++app.taskSequence;
    app.savedInTask = false;
    app.fixedDefinition = command == CommandDefineFixed;
    if (app.settings && IsWindowVisible(app.settings)) {
        app.reopenSettings = true;
        ShowWindow(app.settings, SW_HIDE);
    }
    if (command == CommandDelayed) {
        // Without a countdown a delayed capture is the capture it would delay.
        const int mode = app.taskConfig.DelayMode;
        command = mode == DelayModeRegion ? CommandRegion : mode == DelayModeWindow ? CommandCurrentWindow
                                                                                   : CommandFullScreen;
    }
    app.taskState = TaskState::Requested;
    if (!PostMessageW(app.host, WM_BEGIN_CAPTURE, static_cast<WPARAM>(command),
                      static_cast<LPARAM>(static_cast<uint32_t>(app.taskSequence)))) {
        EndTask(app);
        ShowTrayBalloon(L"无法启动截图，请重试。", true);
    }
}

void BeginCapture(App& app, int) {
    if (app.exitRequested) {
        EndTask(app);
        return;
    }
    if (app.taskState != TaskState::Requested) return;
    // The capture itself arrives with the screen-reading code; until then a
    // request ends quietly.
    EndTask(app);
}

void CancelTask(App& app) {
    if (app.saveDialogOpen) return;
    if (SaveRunning(app)) {
        ShowTrayBalloon(L"正在保存，完成后可继续操作。", false);
        return;
    }
    EndTask(app);
}

void CloseOverlay(App& app) {
    app.overlayClosing = true;
    app.overlayClosing = false;
}

void EndTask(App& app) {
    if (SaveRunning(app)) return;
    CloseOverlay(app);
    if (app.review) {
        DestroyWindow(app.review);
        app.review = nullptr;
    }
    app.taskState = TaskState::Idle;
    app.fixedDefinition = false;
    app.savedInTask = false;
    app.reviewStatus.clear();
    if (app.reopenSettings && !app.exitRequested) {
        app.reopenSettings = false;
        OpenSettings(app);
    }
    if (app.exitRequested) {
        RemoveTrayIcon(app);
        if (app.host) {
            DestroyWindow(app.host);
            app.host = nullptr;
        }
        PostQuitMessage(0);
    }
}

}  // namespace fw
