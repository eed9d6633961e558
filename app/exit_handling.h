#pragma once
#include <windows.h>

namespace fw {

struct App;

void RequestExit(App& app);
// Keeps the program running after all when an exit waits for a save.
void WithdrawExit(App& app);
void OnDisplayChange(App& app);
void OnSessionChange(App& app, WPARAM event);
LRESULT OnPowerBroadcast(App& app, WPARAM event);
void OnEndSession(App& app, bool ending);

// The logon-session events that abandon a capture in progress: console and
// remote disconnect, log-off and lock.
bool SessionEventCancelsCapture(WPARAM event);

}  // namespace fw
