#include "app/message_loop.h"

#include <windows.h>

#include "app/app.h"
#include "editor/editor_keys.h"
#include "editor/mark_editing.h"
#include "editor/editor_window.h"
#include "editor/text_in_place.h"

namespace fw {
namespace {

// Keys pressed in another window (settings, notices) belong to that window,
// even while the editor is open.
bool AddressedToEditor(HWND editor, HWND target) {
    return target && (target == editor || IsChild(editor, target));
}

// Esc on an open list only closes the list; the combo box takes it through
// the dialog navigation.
bool EditorChooserDroppedDown(HWND editor) {
    for (const int id : {EditorToolId, EditorColorId, EditorWidthId, EditorFontSizeId}) {
        if (SendDlgItemMessageW(editor, id, CB_GETDROPPEDSTATE, 0, 0)) return true;
    }
    return false;
}

bool IsEditField(HWND window) {
    wchar_t name[16] = {};
    return window && GetClassNameW(window, name, 16) && lstrcmpiW(name, L"Edit") == 0;
}

// The editor's keys (tools, outputs, undo, delete, Esc) go to the editor
// itself rather than to its focused control, which would turn letters into a
// chooser's type-ahead or a character; text typed on the picture keeps every key.
bool RouteEditorShortcut(const App& app, const MSG& msg) {
    HWND editor = app.editor.window;
    if (!editor || msg.message != WM_KEYDOWN || !AddressedToEditor(editor, msg.hwnd)) return false;
    if (EditorChooserDroppedDown(editor)) return false;
    HWND focus = GetFocus();
    const bool inEditor = focus && IsChild(editor, focus);
    const int focusId = inEditor ? GetDlgCtrlID(focus) : 0;
    // Enter on a focused button presses that button.
    if (msg.wParam == VK_RETURN && focusId >= EditorUndoId && focusId <= EditorCloseId) return false;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Arrow keys nudge a selected mark rather than move through a chooser;
    // in a text field they stay the field's.
    if (WantsNudgeKey(app.editor, msg.wParam, ctrl) && !IsEditField(focus)) {
        SendMessageW(editor, msg.message, msg.wParam, msg.lParam);
        return true;
    }
    if (EditorKeyFor(msg.wParam, ctrl, focusId == kTextInPlaceId).action == EditorKeyAction::None) return false;
    SendMessageW(editor, msg.message, msg.wParam, msg.lParam);
    return true;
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
        if (RouteTextInPlaceKey(app, msg)) continue;
        if (RouteEditorShortcut(app, msg)) continue;
        if (RouteDialogNavigation(app, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace fw
