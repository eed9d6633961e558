#pragma once
// The task's clipboard operation: started by the review window, the save
// completion, the copy-only mode, the editor, pins and the overlay's colour
// copy; retried on the host's TIMER_CLIPBOARD_RETRY.
#include <string>

#include "output/clipboard_retry.h"

namespace fw {

struct App;

// Ignored while a save runs or the save-as dialog is open. With showResult the
// outcome is reported through the result (review window, then the task ends
// on success); without it as a colour copy (balloons, never kept pending).
void StartClipboardAction(App& app, ClipboardAction action, bool showResult, const std::wstring& text);
// "重试复制" and a repeated save of a saved result: the pending action again.
void RestartClipboardAction(App& app);
// The host's WM_TIMER with TIMER_CLIPBOARD_RETRY.
void OnClipboardRetryTimer(App& app);
// EndTask: stops the retries and forgets the pending action.
void DropClipboardAction(App& app);

}  // namespace fw
