#include "app/message_loop.h"

#include <windows.h>

#include "app/app.h"

namespace fw {
namespace {

constexpr int kEditorTextBoxId = 404;

// Esc, Ctrl+Z and Ctrl+Y go to the editor itself unless its text box has the
// focus, where they must keep their text-editing meaning.
bool RouteEditorShortcut(const App& app, const MSG& msg) {
    if (!app.editor.window || msg.message != WM_KEYDOWN) return false;
    HWND focus = GetFocus();
    if (focus && GetDlgCtrlID(focus) == kEditorTextBoxId && IsChild(app.editor.window, focus)) return false;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (msg.wParam == VK_ESCAPE || (ctrl && (msg.wParam == 'Y' || msg.wParam == 'Z'))) {
        SendMessageW(app.editor.window, msg.message, msg.wParam, msg.lParam);
        return true;
    }
    return false;
}

bool RouteDialogNavigation(const App& app, MSG& msg) {
    if (app.editor.window && IsDialogMessageW(app.editor.window, &msg)) return true;
    if (app.coordinates.window && IsDialogMessageW(app.coordinates.window, &msg)) return true;
    if (app.settings.window && IsWindowVisible(app.settings.window) && IsDialogMessageW(app.settings.window, &msg)) return true;
    if (app.review && IsDialogMessageW(app.review, &msg)) return true;
    return false;
}

}  // namespace

void RunMessageLoop(App& app) {
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (RouteEditorShortcut(app, msg)) continue;
        if (RouteDialogNavigation(app, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace fw
