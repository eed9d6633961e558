#pragma once
#include <windows.h>

namespace fw {

struct App;

void RequestExit(App& app);
// Keeps the program running after all when an exit waits for a save.
void WithdrawExit(App& app);
// The way out when the normal exit failed: no question, no waiting for
// windows; a running save still completes in the final clean-up.
void ExitAfterFailedClose(App& app);
void OnDisplayChange(App& app);
void OnSessionChange(App& app, WPARAM event);
LRESULT OnPowerBroadcast(App& app, WPARAM event);
// The session ends: a running save gets up to kEndSessionSaveWaitMs to put
// its PNG on disk, so the session is delayed a little but never blocked.
void OnEndSession(App& app, bool ending);
constexpr DWORD kEndSessionSaveWaitMs = 4000;

// The logon-session events that abandon a capture in progress: console and
// remote disconnect, log-off and lock.
bool SessionEventCancelsCapture(WPARAM event);

}  // namespace fw
