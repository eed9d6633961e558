#pragma once
// The scrolling phase of a capture task: the selection's area is read, the
// window under it scrolled one wheel notch at a time, and every read stitched
// into one picture until the content ends, the picture is full, or the user
// finishes or cancels.
namespace fw {

struct App;

// Starts on the task's selection (the overlay is still open); the task stays
// Capturing until the result is handed on.
void StartScrollCapture(App& app);
// One tick of the step timer.
void OnScrollStep(App& app);
// 完成, 标注 or 取消 in the status window (ScrollStatusButton).
void OnScrollStatusButton(App& app, int button);
// Ends the scrolling phase and drops its picture; the cursor goes back to
// where it was. Harmless when none runs.
void StopScrollCapture(App& app);

}  // namespace fw
