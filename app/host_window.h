#pragma once
#include <windows.h>

#include <functional>

namespace fw {

struct App;

// The host's guard around one message; `handle` returns true when it handled
// the message and sets its result. A failure shows a notice and falls back to
// default processing, except for WM_CLOSE: a failed close still ends the
// program, which would otherwise run on invisibly, holding the single-instance
// lock that makes every later start give way to it.
LRESULT GuardedHostMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                           const std::function<bool(LRESULT*)>& handle);

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
