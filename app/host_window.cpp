/*
 * Receives the messages of the hidden host window and passes each to the subsystem that owns the
 * work. HostWindowProc finds the current App and runs HandleHostMessage inside GuardedHostMessage,
 * so no exception escapes into the system's window code. A handler that returns true ends the
 * message with its result; false leads on to default processing. Timers, hotkeys and commands are
 * told apart by wParam.
 */
#include "app/host_window.h"

#include <wtsapi32.h>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/delayed_capture.h"
#include "app/exit_handling.h"
#include "app/host_ids.h"
#include "app/tray_icon.h"
#include "output/clipboard_action.h"
#include "output/save_job.h"
#include "record/gif_recorder.h"
#include "ui/settings_window.h"

namespace fw {
namespace {

// Returns true with *result set when the host handles the message itself.
bool HandleHostMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    // This id is assigned at run time, so it cannot be a case label. Zero means it is not
    // registered yet, and without that test WM_NULL, which is 0, would match.
    if (app.taskbarCreatedMessage != 0 && message == app.taskbarCreatedMessage) {
        ReaddTrayIcon(app);
        return true;
    }
    switch (message) {
        case WM_TIMER:
            if (wParam == TIMER_TRAY_RETRY) {
                // Stopping a timer does not remove a WM_TIMER already in the queue, so a late tick
                // is dropped by checking the flag.
                if (app.trayRetryRunning) ReaddTrayIcon(app);
            } else if (wParam == TIMER_SAVE_POLL) {
                OnSavePollTimer(app);
            } else if (wParam == TIMER_CLIPBOARD_RETRY) {
                OnClipboardRetryTimer(app);
            } else if (app.countdownTimer != 0 && wParam == app.countdownTimer) {
                OnCountdownTick(app, wParam);
            } else {
                return false;
            }
            return true;
        case WM_SETTINGCHANGE:
        case WM_DISPLAYCHANGE: OnDisplayChange(app); return true;
        // Agreeing here does no cleanup yet, since another program may still refuse. WM_ENDSESSION
        // tells in wParam whether the session really ends.
        case WM_QUERYENDSESSION: *result = TRUE; return true;
        case WM_ENDSESSION: OnEndSession(app, wParam != FALSE); return true;
        // Counts as handled whatever RequestExit decides, because default processing would destroy
        // the window at once.
        case WM_CLOSE: RequestExit(app); return true;
        case WM_COPYDATA:
            // Sent by a second start of the program. The data block is not read; its arrival alone
            // asks for the settings window.
            OpenSettings(app);
            *result = TRUE;
            return true;
        case WM_COMMAND: DispatchCommand(app, LOWORD(wParam), nullptr); return true;
        case WM_TRAY_CALLBACK: OnTrayCallback(app, wParam, lParam); return true;
        case WM_WTSSESSION_CHANGE: OnSessionChange(app, wParam); return true;
        case WM_HOTKEY:
            if (wParam == static_cast<WPARAM>(HOTKEY_ID_CANCEL)) {
                OnCancelHotkey(app);
            } else if (wParam == static_cast<WPARAM>(HOTKEY_ID_RECORD_STOP)) {
                OnRecordStopKey(app);
            } else if (app.hotkeys) {
                // An id that is no longer in force yields no action, and the press is then
                // ignored.
                if (const auto action = app.hotkeys->ActionForHotkeyId(wParam)) {
                    DispatchCommand(app, CommandForHotkeyAction(*action), CaptureTargetWindow(app));
                }
            }
            return true;
        case WM_POWERBROADCAST: *result = OnPowerBroadcast(app, wParam); return true;
        case WM_FOREGROUND_CHANGED: OnForegroundChanged(app); return true;
        case WM_BEGIN_CAPTURE:
            // lParam carries the sequence number of the task that posted the message, so one left
            // over from an earlier task starts nothing. Both sides are cut to 32 bits because
            // LPARAM may be wider or sign-extended.
            if (static_cast<uint32_t>(lParam) == static_cast<uint32_t>(app.taskSequence)) {
                BeginCapture(app, static_cast<int>(wParam));
            }
            return true;
        default: (void)window; return false;
    }
}

}  // namespace

// Only a true result from the handler returns early. After an exception other than during
// WM_CLOSE, control leaves the catch block and reaches the same DefWindowProcW call as an
// unhandled message.
LRESULT GuardedHostMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                           const std::function<bool(LRESULT*)>& handle) {
    try {
        LRESULT result = 0;
        if (handle(&result)) return result;
    } catch (...) {
        if (message == WM_CLOSE) {
            ExitAfterFailedClose(app);
            return 0;
        }
        ShowTrayBalloon(L"操作未完成，请检查配置或重试。", true);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    // Shutdown clears the current App before the final cleanup, so messages that arrive during it
    // get default processing.
    if (!app) return DefWindowProcW(window, message, wParam, lParam);
    return GuardedHostMessage(*app, window, message, wParam, lParam, [&](LRESULT* result) {
        return HandleHostMessage(*app, window, message, wParam, lParam, result);
    });
}

}  // namespace fw
