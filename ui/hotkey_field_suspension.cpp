/*
 * Suspends the program's hotkeys when a subclassed field gains the focus and resumes them when the
 * focus goes to a window that is not such a field. The suspended state lives in app.hotkeys, so
 * moving between fields needs no counting.
 */
#include "ui/hotkey_field_suspension.h"

#include <commctrl.h>

#include "app/app.h"
#include "app/hotkey_manager.h"
#include "ui/settings_window.h"

namespace fw {

void InstallHotkeyFieldSubclass(HWND control) {
    SetWindowSubclass(control, HotkeyFieldSubclass, kHotkeyFieldSubclassId, 0);
}

bool IsSettingsHotkeyField(const App& app, HWND control) {
    // A null control is what WM_KILLFOCUS reports when no window of this thread takes the focus;
    // answering false makes the hotkeys resume.
    if (!control || !app.settings.window || GetParent(control) != app.settings.window) return false;
    const int id = GetDlgCtrlID(control);
    return id >= SettingsFirstHotkey && id < SettingsFirstHotkey + kHotkeyCount;
}

void ResumeHotkeysAfterTyping(App& app) {
    if (!app.hotkeys || !app.hotkeys->suspended()) return;
    // The note is stored before the refresh below, so the status can show it.
    if (const auto refused = app.hotkeys->Resume()) app.settings.hotkeyNote = HotkeyTakenText(*refused);
    RefreshSettingsStatus(app);
}

LRESULT CALLBACK HotkeyFieldSubclass(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR) {
    App* app = CurrentApp();
    if (message == WM_SETFOCUS) {
        if (app && app->hotkeys) app->hotkeys->Suspend();
    } else if (message == WM_KILLFOCUS) {
        // Moving from one field to the next keeps them suspended; leaving the
        // fields, the window (hidden, deactivated, closed) or the program ends it.
        if (app && !IsSettingsHotkeyField(*app, reinterpret_cast<HWND>(wParam))) ResumeHotkeysAfterTyping(*app);
    } else if (message == WM_NCDESTROY) {
        // A field can be destroyed without a resume having happened; this keeps the hotkeys from
        // staying suspended.
        if (app) ResumeHotkeysAfterTyping(*app);
        RemoveWindowSubclass(control, HotkeyFieldSubclass, id);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace fw
