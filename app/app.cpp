#include "app/app.h"

namespace fw {
namespace {
App* g_app = nullptr;
}  // namespace

App* CurrentApp() { return g_app; }
void SetCurrentApp(App* app) { g_app = app; }

void FinalCleanup(App& app) {
    // Editor, pins and the save worker are released by their own code once
    // they exist; the remaining members follow in their fixed order.
    if (app.host) KillTimer(app.host, 14);
    if (app.foregroundHook) {
        UnhookWinEvent(app.foregroundHook);
        app.foregroundHook = nullptr;
    }
    app.uiFont.reset();
    app.instanceMutex.reset();
    for (auto& [window, fonts] : app.windowFonts) {
        for (HFONT font : fonts) DeleteObject(font);
    }
    app.windowFonts.clear();
}

}  // namespace fw
