/*
 * A window subclass that posts WM_CONTROL_FOCUSED with the control's handle to its parent when the
 * control gains the focus, then lets normal handling continue.
 */
#include "ui/child_focus.h"

#include <commctrl.h>

#include "app/app.h"
#include "app/host_ids.h"

namespace fw {

void InstallChildFocusSubclass(HWND control) {
    SetWindowSubclass(control, ChildFocusSubclass, kChildFocusSubclassId, 0);
}

LRESULT CALLBACK ChildFocusSubclass(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR) {
    if (message == WM_SETFOCUS && CurrentApp()) {
        // Posted, not sent: the parent scrolls after the focus has settled.
        PostMessageW(GetParent(control), WM_CONTROL_FOCUSED, reinterpret_cast<WPARAM>(control), 0);
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the subclass has to come off here.
        RemoveWindowSubclass(control, ChildFocusSubclass, id);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace fw
