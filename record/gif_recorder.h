#pragma once
// The recording phase of a capture task: the selection's area is read on a
// timer at the chosen frame rate and each read handed to the GIF file's
// worker, until the user stops or cancels, the longest duration is reached,
// or the task ends for another reason (which saves what was recorded).
namespace fw {

struct App;

// Starts on the task's selection (the overlay is still open); the task stays
// Capturing until the file is published or dropped.
void StartRecording(App& app);
// One tick of the frame timer.
void OnRecordTick(App& app);
// 暂停/继续, 停止 or 取消 in the control window (RecordControlButton).
void OnRecordControlButton(App& app, int button);
// G while recording (held as a global hotkey): stops and saves, as command
// 1041 does.
void OnRecordStopKey(App& app);
// The global Esc: cancels, after asking when more than 3 s were recorded.
void OnRecordEscape(App& app);
// Ends a running recording and saves what was recorded; harmless when none
// runs. Every way out of the task other than a cancel comes through here.
void StopRecording(App& app);
// Ends a running recording and deletes its file.
void DiscardRecording(App& app);

}  // namespace fw
