/*
 * Keeps the record of one run of clipboard attempts: BeginClipboardRun resets it, then each
 * ClipboardRetryStep call makes at most one attempt and tells the caller whether to come back.
 */
#include "output/clipboard_retry.h"

namespace fw {

void BeginClipboardRun(ClipboardPending& pending, ClipboardAction action, bool showResult, const std::wstring& text,
                       uint32_t now) {
    pending.action = action;
    pending.showResult = showResult;
    pending.text = text;
    pending.attempts = 0;
    pending.startTick = now;
}

ClipboardStep ClipboardRetryStep(ClipboardPending& pending, uint32_t now,
                                 const std::function<ClipboardResult()>& attempt) {
    // Unsigned difference: correct across the tick count's wrap.
    if (pending.attempts > 0 && now - pending.startTick > kClipboardRunWindowMs) return ClipboardStep::GaveUp;
    const ClipboardResult result = attempt();
    if (result == ClipboardResult::Success) return ClipboardStep::Succeeded;
    if (result == ClipboardResult::TooLarge) return ClipboardStep::TooLarge;
    ++pending.attempts;
    // The eleventh failure raises attempts from 10 to 11 and ends the run, even inside the time
    // window.
    return pending.attempts < kClipboardMaxAttempts ? ClipboardStep::RetryLater : ClipboardStep::GaveUp;
}

}  // namespace fw
