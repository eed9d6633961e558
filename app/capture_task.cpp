#include "app/capture_task.h"

#include <dwmapi.h>
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

#include "app/app.h"
#include "app/delayed_capture.h"
#include "app/exit_handling.h"
#include "app/host_ids.h"
#include "app/message_boxes.h"
#include "output/clipboard_action.h"
#include "app/tray_icon.h"
#include "capture/cursor_compositing.h"
#include "capture/window_bounds.h"
#include "editor/editor_window.h"
#include "overlay/finish_selection.h"
#include "pin/pin_window.h"
#include "record/gif_recorder.h"
#include "scroll/scroll_capture.h"
#include "output/review_window.h"
#include "ui/notices_window.h"
#include "ui/settings_window.h"

namespace fw {
namespace {

DWORD WindowProcess(HWND window) {
    DWORD pid = 0;
    if (window) GetWindowThreadProcessId(window, &pid);
    return pid;
}

// The task bar is never the window the user means, and never replaces the
// one remembered from before the tray was clicked.
bool IsCaptureTarget(HWND window) {
    PixelRect bounds;
    return window && !IsShellTrayWindow(window) && WindowCaptureBounds(window, bounds);
}

PixelRect ClipTo(const PixelRect& rect, const PixelRect& bounds) {
    return {std::max(rect.left, bounds.left), std::max(rect.top, bounds.top), std::min(rect.right, bounds.right),
            std::min(rect.bottom, bounds.bottom)};
}

bool Contains(const PixelRect& rect, POINT p) {
    return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

// Thrown for every capture failure; the user sees one message for all.
struct CaptureFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a non-interactive command captures, or an empty rectangle when the
// user declined the question that replaces an unusable target.
struct Resolution {
    int command;
    PixelRect rect;
    bool ended = false;
    bool stale = false;  // the task ended or was replaced while a question was open
};

// A question runs the message loop: a lock, a suspend or an exit may end this
// task meanwhile, and another may begin. Only a Yes for the same task counts.
bool AskForTask(App& app, const wchar_t* text, Resolution& r) {
    const uint64_t sequence = app.taskSequence;
    const bool yes = AskYesNo(text);
    r.stale = app.taskSequence != sequence || app.taskState != TaskState::Requested;
    return yes && !r.stale;
}

Resolution ResolveCommand(App& app, int command) {
    Resolution r{command, {}};
    switch (command) {
        case CommandFullScreen: {
            app.modeToken = L"fullscreen";
            if (app.taskConfig.FullVirtual) {
                r.rect = app.snapshot.virtualBounds;
            } else {
                r.rect = app.snapshot.monitors.front().rect;
                for (const MonitorInfo& m : app.snapshot.monitors) {
                    if (Contains(m.rect, app.cursorPosition)) {
                        r.rect = m.rect;
                        break;
                    }
                }
            }
            break;
        }
        case CommandFixedRegion:
            app.modeToken = L"fixed";
            if (const auto fixed = ResolveFixedRegion(FixedRegionFromConfig(app.taskConfig), app.snapshot)) {
                r.rect = *fixed;
            } else if (!AskForTask(
                           app, L"固定区域未定义或已因显示布局变化而失效。现在画框重新定义？此操作仅保存区域，不生成截图。",
                           r)) {
                r.ended = true;
            } else {
                r.command = CommandDefineFixed;
                app.selectionState.fixedDefinition = true;
            }
            break;
        case CommandLastRegion:
            app.modeToken = L"last";
            if (const auto last = ResolveFixedRegion(app.lastRegion, app.snapshot)) {
                r.rect = *last;
            } else if (!AskForTask(app, L"上次区域不可用。现在重新框选截图？", r)) {
                r.ended = true;
            } else {
                r.command = CommandRegion;
            }
            break;
        case CommandCurrentWindow: {
            app.modeToken = L"window";
            PixelRect bounds;
            if (app.targetWindow && WindowProcess(app.targetWindow) == app.targetProcess &&
                WindowCaptureBounds(app.targetWindow, bounds)) {
                r.rect = ClipTo(bounds, app.snapshot.virtualBounds);
            } else if (!AskForTask(app, L"原前台窗口已失效。现在框选截图？进入框选后也可按 Space 选择窗口。", r)) {
                r.ended = true;
            } else {
                r.command = CommandRegion;
            }
            break;
        }
        default: break;
    }
    return r;
}


void BringReviewToFront(const App& app) {
    if (app.review) SetForegroundWindow(GetLastActivePopup(app.review));
}

// The request runs from the host's queue, never inside the handler that
// asked for it; a request that cannot be queued ends the task.
void PostBeginCapture(App& app, int command) {
    if (!PostMessageW(app.host, WM_BEGIN_CAPTURE, static_cast<WPARAM>(command),
                      static_cast<LPARAM>(static_cast<uint32_t>(app.taskSequence)))) {
        EndTask(app);
        ShowTrayBalloon(L"无法启动截图，请重试。", true);
    }
}

}  // namespace

bool SaveRunning(const App& app) { return static_cast<bool>(app.saveThread); }

void SetCaptureTarget(App& app, HWND target) {
    app.targetWindow = target;
    app.targetProcess = WindowProcess(target);
}

void RecordLastRegionOfResult(App& app) {
    if (app.lastRegionRecorded) return;
    app.lastRegion = RecordLastRegion(app.snapshot, app.resultRect);
    app.lastRegionRecorded = true;
}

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
    // A scrolling capture brings the scrolled window to the front itself.
    if (app.taskState == TaskState::Capturing && foreground && WindowProcess(foreground) != GetCurrentProcessId() &&
        !app.selectionState.overlayClosing && !app.scroll.running && !app.record.running) {
        CancelTask(app);
    }
}

void DispatchCommand(App& app, int command, HWND target) {
    if (app.saveDialogOpen) {
        BringReviewToFront(app);
        BringEditorToFront(app);
        return;
    }
    switch (command) {
        case CommandExit: RequestExit(app); return;
        case CommandTogglePins: ToggleAllPins(app); return;
        case CommandCloseAllPins: CloseAllPins(app); return;
        case CommandNotices: OpenNotices(app); return;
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

    // The recording's own command, while it runs, stops it and saves.
    if (command == CommandRecord && app.record.running) {
        StopRecording(app);
        EndTask(app);
        return;
    }
    if (app.taskState != TaskState::Idle) {
        ShowTrayBalloon(L"已有截图任务。请完成或取消后再试。", false);
        BringReviewToFront(app);
        BringEditorToFront(app);
        return;
    }
    bool presetFromFixed = false;
    if (command == CommandDefineFixedPreset) {
        command = CommandDefineFixed;
        presetFromFixed = true;
    }
    if ((command < CommandRegion || command > CommandDefineFixed) && command != CommandScroll &&
        command != CommandRecord) {
        return;
    }
    if (app.coordinates.window) {
        SetForegroundWindow(app.coordinates.window);
        return;
    }
    if (!target) target = CaptureTargetWindow(app);
    SetCaptureTarget(app, target);
    app.presetFromFixed = presetFromFixed;
    app.taskConfig = app.liveConfig;
    ++app.taskSequence;
    app.savedInTask = false;
    app.lastRegionRecorded = false;
    app.selectionState = SelectionState();
    app.selectionState.fixedDefinition = command == CommandDefineFixed;
    if (app.settings.window && IsWindowVisible(app.settings.window)) {
        app.reopenSettings = true;
        // Coming back in front of the window the user went to meanwhile would
        // make that window's "current window" capture take the settings.
        app.reactivateSettings = GetForegroundWindow() == app.settings.window;
        ShowWindow(app.settings.window, SW_HIDE);
    }
    if (command == CommandDelayed) {
        if (app.taskConfig.Delay >= 1) {
            StartCountdown(app);
            return;
        }
        // Without a countdown a delayed capture is the capture it would delay.
        command = CommandForDelayMode(app.taskConfig.DelayMode);
    }
    app.taskState = TaskState::Requested;
    PostBeginCapture(app, command);
}

void BeginCapture(App& app, int command) {
    if (app.exitRequested) {
        EndTask(app);
        return;
    }
    if (app.taskState != TaskState::Requested) return;
    // A request dispatched from inside a menu's own loop (a pin's or the
    // tray's) would read the open menu into the picture, and the menu would
    // take the first Esc. Asking the menu to end takes effect only when its
    // loop runs again, so the request comes back after that.
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof(thread);
    if (GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE)) {
        EndMenu();
        PostBeginCapture(app, command);
        return;
    }
    // The countdown window and the global Esc must be gone before the screen is read.
    if (app.review) {
        DestroyWindow(app.review);
        app.review = nullptr;
    }
    StopCountdown(app);
    try {
        app.snapshot = TakeDisplaySnapshot();
        GetCursorPos(&app.cursorPosition);
        app.modeToken = L"region";
        // A scrolling capture starts as a region selection whose confirm scrolls.
        app.scroll.startOnConfirm = command == CommandScroll;
        app.record.startOnConfirm = command == CommandRecord;  // so does a recording
        if (command == CommandScroll || command == CommandRecord) command = CommandRegion;
        const Resolution resolved = ResolveCommand(app, command);
        if (resolved.stale) return;
        if (resolved.ended) {
            EndTask(app);
            return;
        }
        const bool interactive = resolved.command == CommandRegion || resolved.command == CommandDefineFixed;
        if (!interactive && !RegionVisible(app.snapshot, resolved.rect)) throw CaptureFailure("region not visible");

        if (interactive && app.selectionState.fixedDefinition && app.presetFromFixed) {
            // Redefining starts from the region as it is now, when it still resolves.
            if (const auto fixed = ResolveFixedRegion(FixedRegionFromConfig(app.taskConfig), app.snapshot)) {
                app.selectionState.selection = *fixed;
            }
        }
        HidePinsForCapture(app);
        WithdrawTrayBalloon(app);  // a "saved" balloon of the last capture must not be in this one
        DwmFlush();  // windows just hidden must be off the screen
        GetLocalTime(&app.captureTime);
        app.cursorPosition = CursorPosition();
        app.cursorIcon.reset();
        if (app.taskConfig.IncludeCursor) app.cursorIcon.reset(CopyCurrentCursor());

        app.captures.clear();
        app.captures = CaptureMonitors(app.snapshot, interactive, resolved.rect);
        if (TakeDisplaySnapshot().signature != app.snapshot.signature) {
            throw CaptureFailure("display changed during capture");
        }
        app.taskState = TaskState::Capturing;
        if (!interactive) {
            app.selectionState.selection = resolved.rect;
            FinishSelection(app, OverlayConfirm);
            return;
        }
        OpenOverlay(app);
    } catch (const std::exception&) {
        FailCapture(app);
    }
}

void FailCapture(App& app) {
    EndTask(app);
    ShowInfo(L"无法完成截图。可能是显示布局正在变化、桌面不可访问或像素缓冲超过 256 MiB。请减小屏幕范围后重试。");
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
    HWND foreground = GetForegroundWindow();
    const bool foregroundOurs = foreground && WindowProcess(foreground) == GetCurrentProcessId();
    app.selectionState.overlayClosing = true;
    DestroyOverlayWindows(app);
    app.captures.clear();
    if (app.coordinates.window) {
        DestroyWindow(app.coordinates.window);
        app.coordinates.window = nullptr;
    }
    app.cursorIcon.reset();
    app.selectionState.overlayClosing = false;
    if (foregroundOurs && !app.exitRequested && app.targetWindow &&
        WindowProcess(app.targetWindow) == app.targetProcess && IsCaptureTarget(app.targetWindow)) {
        SetForegroundWindow(app.targetWindow);
    }
}

void EndTask(App& app) {
    if (SaveRunning(app)) return;
    StopRecording(app);  // whatever ends the task, what was recorded is saved
    StopScrollCapture(app);
    StopCountdown(app);
    DropClipboardAction(app);
    CloseEditor(app);
    CloseOverlay(app);
    ShowPinsAfterCapture(app);
    if (app.review) {
        DestroyWindow(app.review);
        app.review = nullptr;
    }
    app.resultImage.reset();
    app.taskState = TaskState::Idle;
    app.savedInTask = false;
    app.lastRegionRecorded = false;
    app.uncertain = false;
    app.uncertainPath.clear();
    app.reviewStatus.clear();
    app.taskNote.clear();
    app.selectionState = SelectionState();
    if (app.reopenSettings && !app.exitRequested) {
        app.reopenSettings = false;
        if (app.reactivateSettings) {
            OpenSettings(app);
        } else {
            ShowSettingsWithoutActivation(app);
        }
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
