#pragma once
// The pending clipboard operation of a task and the policy of one run of
// attempts: the first at once, then one per timer tick, at most eleven, none
// starting later than 500 ms after the first.
#include <cstdint>
#include <functional>
#include <string>

#include "output/clipboard.h"

namespace fw {

enum ClipboardAction : int {
    ClipboardNone = 0,
    ClipboardImage = 1,      // the current result image, CF_DIB
    ClipboardSavedPath = 2,  // the last saved file's path, CF_UNICODETEXT
    ClipboardText = 3,       // a given text (a colour value), CF_UNICODETEXT
};

constexpr int kClipboardMaxAttempts = 11;
constexpr uint32_t kClipboardRunWindowMs = 500;
constexpr unsigned kClipboardRetryPeriodMs = 50;

struct ClipboardPending {
    ClipboardAction action = ClipboardNone;
    bool showResult = false;  // report through the result rather than as a colour copy
    std::wstring text;        // for ClipboardText
    int32_t attempts = 0;     // failed attempts in this run
    uint32_t startTick = 0;   // GetTickCount() when the run started

    bool Pending() const { return action != ClipboardNone; }
};

// Starts a fresh run of attempts for an action.
void BeginClipboardRun(ClipboardPending& pending, ClipboardAction action, bool showResult, const std::wstring& text,
                       uint32_t now);

// TooLarge: the run ends at once; no later attempt could succeed.
enum class ClipboardStep { Succeeded, RetryLater, GaveUp, TooLarge };

// One step of a run at tick count `now` (wrap-safe): gives up without trying
// once the run's window has passed after a failure, otherwise makes one
// attempt and counts it when it fails. The pending record is left as it is on
// success or give-up; what to do then is the caller's business.
ClipboardStep ClipboardRetryStep(ClipboardPending& pending, uint32_t now,
                                 const std::function<ClipboardResult()>& attempt);

}  // namespace fw
