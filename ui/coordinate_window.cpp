/*
 * Lets the user type a rectangle that becomes either the overlay's selection or the saved fixed
 * region. OpenCoordinateDialog fills the fields with a starting rectangle, and OnOk reads them
 * back, has CheckCoordinateEntry judge them and applies the result according to
 * app.coordinates.fixedMode. A refused entry shows a message and leaves the window open for
 * correction. app.coordinates.window is the mark of an open window, so it must be null again once
 * that window is gone.
 */
#include "ui/coordinate_window.h"

#include <array>
#include <stdexcept>
#include <string>

#include "app/app.h"
#include "app/config_save.h"
#include "app/message_boxes.h"
#include "capture/fixed_region.h"
#include "overlay/overlay_window.h"
#include "ui/controls.h"
#include "ui/coordinate_input.h"
#include "ui/settings_window.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

// Size of the whole window, caption and borders included, in 96-DPI units.
constexpr int kDesignWidth = 460;
constexpr int kDesignHeight = 200;

PixelRect InitialRect(App& app, bool fixedMode) {
    if (fixedMode) {
        if (const auto fixed = ResolveFixedRegion(FixedRegionFromConfig(app.liveConfig), app.snapshot)) return *fixed;
        POINT cursor = {};
        GetPhysicalCursorPos(&cursor);
        return MonitorRectAt(app.snapshot, cursor.x, cursor.y);
    }
    if (!app.selectionState.selection.Empty()) return app.selectionState.selection;
    return MonitorRectAt(app.snapshot, app.cursorPosition.x, app.cursorPosition.y);
}

void CreateValueEdit(App& app, HWND window, int id, int32_t value, int x) {
    CreateControl(app, window, L"EDIT", std::to_wstring(value), ES_AUTOHSCROLL | WS_TABSTOP, id, x, 44, 94, 27);
}

void BuildControls(App& app, HWND window, const PixelRect& r) {
    CreateLabel(app, window, L"X", 18, 18, 100, 22);
    CreateValueEdit(app, window, CoordinateX, r.left, 18);
    CreateLabel(app, window, L"Y", 124, 18, 100, 22);
    CreateValueEdit(app, window, CoordinateY, r.top, 124);
    CreateLabel(app, window, L"宽 W", 230, 18, 100, 22);
    // The right edge is exclusive, so the width is a plain difference: 100 to 300 gives 200.
    CreateValueEdit(app, window, CoordinateWidth, r.right - r.left, 230);
    CreateLabel(app, window, L"高 H", 336, 18, 100, 22);
    CreateValueEdit(app, window, CoordinateHeight, r.bottom - r.top, 336);
    CreateLabel(app, window, L"半开像素范围；宽高最小为 1，允许负 X / Y。", 18, 82, 425, 22);
    CreateControl(app, window, L"BUTTON", L"确定", BS_DEFPUSHBUTTON | WS_TABSTOP, CoordinateOk, 220, 119, 94, 28);
    CreateControl(app, window, L"BUTTON", L"取消", BS_PUSHBUTTON | WS_TABSTOP, CoordinateCancel, 326, 119, 94, 28);
}

// Stores the typed rectangle as the fixed region; false keeps the window open.
bool DefineTypedFixedRegion(App& app, HWND window, const PixelRect& rect) {
    // The changes go into a copy, and liveConfig takes it only after the file is saved. A declined
    // question or a failed save thus leaves the running configuration as it was.
    Config working = app.liveConfig;
    if (!DefineFixedFromSelection(app.snapshot, rect, working.FixedAbsolute, working, TakeDisplaySnapshot,
                                  [window](const std::wstring& text) { return AskYesNo(text, window); })) {
        return false;  // the absolute fallback was declined
    }
    std::wstring error;
    if (!SaveConfigFile(app, working, window, error)) {
        // A save can fail without a text; then no message appears, but the window still stays
        // open.
        if (!error.empty()) ShowInfo(error, window);
        return false;
    }
    app.liveConfig = working;
    // Runs after liveConfig is replaced, so the settings window is matched to the new region.
    SyncSettingsWithFixedRegion(app);
    return true;
}

// Both modes pass the same checks against app.snapshot. An exception from them ends in the one
// general message, so the reason it carries is not shown.
void OnOk(App& app, HWND window) {
    try {
        const std::array<std::wstring, 4> texts = {
            GetControlText(window, CoordinateX), GetControlText(window, CoordinateY),
            GetControlText(window, CoordinateWidth), GetControlText(window, CoordinateHeight)};
        // A new snapshot is taken only for its signature, which reveals a display change since
        // app.snapshot was made.
        const PixelRect rect = CheckCoordinateEntry(texts, app.snapshot, TakeDisplaySnapshot().signature);
        if (!app.coordinates.fixedMode) {
            // The selection is stored before the repaint, so the overlays draw the new rectangle.
            app.selectionState.selection = rect;
            CloseCoordinateDialog(app);
            RepaintOverlays(app);
            return;
        }
        if (!DefineTypedFixedRegion(app, window, rect)) return;
        CloseCoordinateDialog(app);
        RepaintOverlays(app);
    } catch (const std::exception&) {
        ShowInfo(kCoordinateRejectedText, window);
    }
}

}  // namespace

void OpenCoordinateDialog(App& app, bool fixedMode) {
    // Only one such window exists at a time; an open one keeps its mode and its typed values.
    if (app.coordinates.window) {
        SetForegroundWindow(app.coordinates.window);
        return;
    }
    if (fixedMode) {
        // A running task works with app.snapshot, which fixed mode is about to replace, so it is
        // refused unless idle.
        if (app.taskState != TaskState::Idle) return;
        // The rectangle is checked later against the layout it was typed for.
        app.snapshot = TakeDisplaySnapshot();
    }
    const PixelRect initial = InitialRect(app, fixedMode);
    // An owned window stays above its owner and is destroyed with it.
    HWND owner = app.settings.window ? app.settings.window : app.host;
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_TOPMOST, L"FernwickCoordinates",
                                  fixedMode ? kCoordinateFixedTitle : kCoordinateSelectionTitle,
                                  WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                                  ScaleSystem(app, kDesignWidth), ScaleSystem(app, kDesignHeight), owner, nullptr,
                                  app.instance, nullptr);
    if (!window) return;
    // Set only after creation, so messages sent during CreateWindowExW still find the previous
    // null value here.
    app.coordinates.window = window;
    app.coordinates.fixedMode = fixedMode;
    app.coordinates.initial = initial;
    BuildControls(app, window, initial);
    // The controls come first, because CreateControl records their design positions for this
    // window. It is still hidden, so the adjustment is not seen.
    FitWindowToDpi(app, window);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(GetDlgItem(window, CoordinateX));
    // Selected, as a dialog selects a field it tabs to: typing replaces the
    // value instead of joining it (100 typed over 0 would read 1000).
    SendDlgItemMessageW(window, CoordinateX, EM_SETSEL, 0, -1);
}

void CloseCoordinateDialog(App& app) {
    if (app.coordinates.window) {
        HWND window = app.coordinates.window;
        // Cleared first, because DestroyWindow sends WM_DESTROY before it returns. A nested call
        // to this function then finds no window and does not destroy it twice.
        app.coordinates.window = nullptr;
        DestroyWindow(window);
    }
    // The selection still has to be confirmed in the overlay.
    if (app.taskState == TaskState::Capturing && !app.overlayWindows.empty()) {
        HWND overlay = app.overlayWindows.front().window;
        SetForegroundWindow(overlay);
        SetFocus(overlay);
    }
}

LRESULT CALLBACK CoordinateWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    // Without an app there is no state to work on, so default handling applies.
    if (!app) return DefWindowProcW(window, message, wParam, lParam);
    try {
        // Scale messages are offered first; those handled there never reach the switch.
        if (HandleScaleMessages(*app, window, message, wParam, lParam)) return 0;
        switch (message) {
            case WM_CTLCOLORSTATIC: return WindowColouredLabel(wParam);
            case WM_COMMAND:
                if (LOWORD(wParam) == CoordinateOk) {
                    OnOk(*app, window);
                    return 0;
                }
                if (LOWORD(wParam) == CoordinateCancel) {
                    CloseCoordinateDialog(*app);
                    return 0;
                }
                break;
            // The close has already destroyed the window, so the message must not go on to
            // DefWindowProcW, which would destroy it again.
            case WM_CLOSE: CloseCoordinateDialog(*app); return 0;
            case WM_DESTROY:
                // Covers destruction that did not start in CloseCoordinateDialog, such as the
                // owner going away; otherwise a dead handle would block the next opening.
                if (app->coordinates.window == window) app->coordinates.window = nullptr;
                break;
            default: break;
        }
    } catch (...) {
        // A C++ exception must not leave a window procedure and unwind into the system code that
        // called it.
        ShowInfo(kCoordinateRejectedText, window);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace fw
