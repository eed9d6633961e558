#pragma once
// The one capture task: the command dispatcher, the request/begin split, the
// foreground tracking that a window capture needs, cancelling and ending.
#include <windows.h>

namespace fw {

struct App;

void DispatchCommand(App& app, int command, HWND target);
void BeginCapture(App& app, int command);
void CancelTask(App& app);
void EndTask(App& app);
// Ends the task and tells the user that the capture could not be made.
void FailCapture(App& app);
void CloseOverlay(App& app);
HWND CaptureTargetWindow(const App& app);
void TrackForeground(App& app);
// The window a window capture of this task takes, with its process so that a
// reused handle is recognised.
void SetCaptureTarget(App& app, HWND target);
// WM_FOREGROUND_CHANGED: remember the window and abandon a selection when
// another program comes to the front.
void OnForegroundChanged(App& app);
bool SaveRunning(const App& app);
// After a result was saved or copied: the region it came from.
void RecordLastRegionOfResult(App& app);

}  // namespace fw
