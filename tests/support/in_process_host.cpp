/*
 * Gives an App registered window classes and a host window and makes it current; on destruction
 * the current app is cleared first, so messages sent by DestroyWindow find none set.
 */
#include "in_process_host.h"

#include "app/host_ids.h"
#include "app/window_classes.h"

namespace fwtest {

InProcessHost::InProcessHost(fw::App& app, const wchar_t* title) : app_(app) {
    fw::RegisterWindowClasses(GetModuleHandleW(nullptr));
    app_.instance = GetModuleHandleW(nullptr);
    app_.host = CreateWindowExW(WS_EX_TOOLWINDOW, fw::kHostClass, title, 0, 0, 0, 0, 0, nullptr, nullptr,
                                app_.instance, nullptr);
    fw::SetCurrentApp(&app_);
}

InProcessHost::~InProcessHost() {
    fw::SetCurrentApp(nullptr);
    if (app_.host) DestroyWindow(app_.host);
    app_.host = nullptr;
}

}  // namespace fwtest
