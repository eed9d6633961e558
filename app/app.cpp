/*
 * Holds the one pointer through which the application object is reached, and takes that object
 * apart at shutdown: windows first, then the wait for a running save, then the remaining
 * resources.
 */
#include "app/app.h"

#include "app/host_ids.h"
#include "editor/editor_window.h"
#include "pin/pin_window.h"

namespace fw {
namespace {
App* g_app = nullptr;
}  // namespace

App* CurrentApp() { return g_app; }
void SetCurrentApp(App* app) { g_app = app; }

void FinalCleanup(App& app) {
    CloseEditor(app);
    CloseAllPins(app);
    // Null once EndTask or ExitAfterFailedClose has destroyed the host.
    if (app.host) KillTimer(app.host, TIMER_SAVE_POLL);
    // A save in progress always completes: the image must not be lost.
    if (app.saveThread) {
        WaitForSingleObject(app.saveThread.get(), INFINITE);
        app.saveThread.reset();
    }
    app.saveJob.reset();
    app.hotkeys.reset();
    if (app.foregroundHook) {
        UnhookWinEvent(app.foregroundHook);
        app.foregroundHook = nullptr;
    }
    app.uiFont.reset();
    app.instanceMutex.reset();
    app.scales.clear();
}

}  // namespace fw
