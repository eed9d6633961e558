/*
 * Registers the window classes from one table that pairs each name with its procedure. They share
 * icon, cursor and background; only the editor's class gets a style of its own. This has to run
 * before a window of these classes is created, because CreateWindowExW looks the class up by name.
 */
#include "app/window_classes.h"

#include "app/host_window.h"
#include "editor/editor_window.h"
#include "res/resource_ids.h"
#include "output/review_window.h"
#include "overlay/overlay_window.h"
#include "pin/pin_window_proc.h"
#include "ui/coordinate_window.h"
#include "ui/notices_window.h"
#include "ui/settings_window.h"

namespace fw {

void RegisterWindowClasses(HINSTANCE instance) {
    struct ClassEntry {
        const wchar_t* name;
        WNDPROC procedure;
    };
    // The capture benchmark finds the host and overlay windows by these names, so a rename has to
    // be made there too.
    const ClassEntry classes[] = {
        {L"FernwickEditor", EditorWindowProc},   {L"FernwickPin", PinWindowProc},
        {L"FernwickHost", HostWindowProc},     {L"FernwickOverlay", OverlayWindowProc},
        {L"FernwickSettings", SettingsWindowProc}, {L"FernwickReview", ReviewWindowProc},
        {L"FernwickCoordinates", CoordinateWindowProc},  {L"FernwickNotices", NoticesWindowProc},
    };
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_FERNWICK));
    for (const ClassEntry& entry : classes) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = entry.procedure;
        // The editor tells double-clicks apart: one types a text mark again,
        // one applies a crop box.
        if (entry.procedure == EditorWindowProc) wc.style = CS_DBLCLKS;
        wc.hInstance = instance;
        wc.hIcon = icon;
        wc.hIconSm = icon;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour index plus 1 may stand in for a brush; the 1 keeps index 0 from reading
        // as null.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = entry.name;
        RegisterClassExW(&wc);
    }
}

}  // namespace fw
