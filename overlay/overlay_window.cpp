/*
 * Runs the overlay windows, one per captured monitor, and turns their messages into changes of the
 * one SelectionState that they share. OverlayWindowProc ties a window to its entry and passes
 * messages to HandleOverlayMessage, whose mouse and key handlers change the state or run a command
 * before the windows are repainted. A press, its moves and its release form one drag held together
 * by mouse capture. OpenOverlay needs the captures in place first, and DestroyOverlayWindows
 * detaches the entries before it destroys the windows.
 */
#include "overlay/overlay_window.h"

#include <imm.h>

#include <cstdlib>
#include <stdexcept>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/tray_icon.h"
#include "output/clipboard_action.h"
#include "output/clipboard_colour_text.h"
#include "overlay/finish_selection.h"
#include "overlay/overlay_keys.h"
#include "overlay/overlay_layout.h"
#include "overlay/overlay_painting.h"
#include "overlay/overlay_toolbar.h"
#include "overlay/selection_geometry.h"
#include "overlay/window_picking.h"
#include "ui/coordinate_window.h"

namespace fw {
namespace {

constexpr const wchar_t* kOverlayTitle = L"Fernwick selection";

// GetKeyState gives the key's state as of the message being handled, not the present moment, so a
// quick release does not change the meaning of an earlier press.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool Contains(const PixelRect& r, PixelPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

PixelPoint ScreenPoint(HWND window, LPARAM lParam) {
    // The coordinates are signed 16-bit values: with the mouse captured, a point left of or above
    // the window is negative, and 0xFFF6 has to read as -10, not 65526.
    POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &p);
    return {p.x, p.y};
}

// Keys, presses and moves count only while a selection is being made.
bool AcceptsInput(const App& app) {
    return app.taskState == TaskState::Capturing && !app.selectionState.busy && !app.coordinates.window;
}

constexpr UINT_PTR kColourNoteTimer = 1;
constexpr UINT kColourNoteMs = 1200;

// Uses the same layout call as the painting, so a button is hit exactly where it is drawn.
OverlayToolbar ToolbarOf(const App& app) {
    return OverlayToolbarLayout(app.selectionState.selection, app.snapshot, app.selectionState.fixedDefinition);
}

void RunToolbarButton(App& app, int32_t button) {
    const auto buttons = ToolbarButtons(app.selectionState.fixedDefinition);
    // Buttons count from 1 and 0 means none, so button 3 runs the entry at index 2, which is the
    // copy command in normal mode.
    if (button >= 1 && static_cast<size_t>(button) <= buttons.size()) {
        RunOverlayCommand(app, buttons[static_cast<size_t>(button - 1)].command);
    }
}

void OnMouseMove(App& app, PixelPoint p) {
    SelectionState& state = app.selectionState;
    state.cursor = p;
    if (state.dragging) {
        // Built anew for each move, so a change of the snap setting during a drag takes effect at
        // the next move.
        const DragContext context{app.snapshot, GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG),
                                  app.taskConfig.Snap != false, LiveWindowPicker(app.snapshot.virtualBounds)};
        UpdateSelectionDrag(state, context, p.x, p.y);
    } else if (state.selection.Empty()) {
        // The hovered window is tracked only while nothing is selected; it is what the
        // window-picking key then takes.
        state.hoverWindow = PickWindowUnderCursor(p.x, p.y, app.snapshot.virtualBounds);
    }
}

void OnLeftDown(App& app, HWND window, PixelPoint p) {
    SelectionState& state = app.selectionState;
    state.cursor = p;
    const OverlayToolbar toolbar = ToolbarOf(app);
    // The toolbar is tested before the selection, so a press on a button starts no drag. The
    // command waits for the release in OnLeftUp.
    if (const int32_t button = ToolbarButtonAt(toolbar, p.x, p.y)) {
        state.clickPending = false;
        state.pressedButton = button;
        return;
    }
    bool doubleClickPress = false;
    // Double clicks are worked out here from the click that OnLeftUp recorded. The record is used
    // up at once, so a third press does not pair with the first.
    if (state.clickPending) {
        state.clickPending = false;
        const LONG time = GetMessageTime();
        // Unsigned subtraction survives the wrap of the tick count: a click at 0xFFFFFFF0 and a
        // press at 0x10 are 32 ms apart.
        const bool inTime = static_cast<uint32_t>(time) - state.clickTime <= GetDoubleClickTime();
        // The system metric is the full width of the double-click area, so half of it is allowed
        // to each side: a width of 4 permits 2 pixels.
        const bool nearby = std::abs(p.x - state.clickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                          std::abs(p.y - state.clickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Both clicks must have met the same situation: if a selection appeared or went away in
        // between, this is an ordinary press.
        if (inTime && nearby && !state.selection.Empty() == state.clickHadSelection && !Held(VK_CONTROL) &&
            !Held(VK_MENU)) {
            const HitCode hit = HitTestSelection(state.selection, app.snapshot, p.x, p.y);
            if (state.selection.Empty() || hit == HitInside) {
                // Only marks the press; the double click is carried out when the button comes up.
                state.doubleClick = true;
                state.pressHit = hit;
                state.pressPoint = p;
                state.pressSelection = state.selection;
                doubleClickPress = true;
            }
        }
    }
    if (!doubleClickPress) {
        state.pressPoint = p;
        // Kept so that a drag broken off by the loss of mouse capture can put the earlier
        // selection back.
        state.pressSelection = state.selection;
        state.pressHit = HitTestSelection(state.selection, app.snapshot, p.x, p.y);
        state.moved = false;
        state.keyboardHandle = kNoKeyboardHandle;
        state.pressedButton = 0;
    }
    SetCapture(window);
    // SetCapture returns the previous owner, not success, so the owner is asked for. Without
    // capture a release outside the window would be missed and the drag would not end.
    state.dragging = GetCapture() == window;
}

void OnLeftUp(App& app, PixelPoint p) {
    SelectionState& state = app.selectionState;
    // The release point counts as a last move, so the selection ends where the button came up even
    // if no move message reported that point.
    if (state.dragging) OnMouseMove(app, p);
    state.cursor = p;
    if (state.pressedButton != 0) {
        const int32_t pressed = state.pressedButton;
        state.pressedButton = 0;
        // The release must be over the button that was pressed; sliding off before letting go
        // drops the command. The pressed button is cleared first, so it is reset whatever the
        // command does.
        if (ToolbarButtonAt(ToolbarOf(app), p.x, p.y) == pressed) RunToolbarButton(app, pressed);
        return;
    }
    const bool completedDoubleClick = state.doubleClick;
    state.dragging = false;
    state.doubleClick = false;
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns. Clearing dragging and raising this
    // flag keep that handler from taking a normal release for a lost drag and undoing the
    // selection.
    state.ignoreCaptureLoss = true;
    ReleaseCapture();
    state.ignoreCaptureLoss = false;

    if (completedDoubleClick) {
        if (state.selection.Empty()) {
            // The first monitor is the fallback when no monitor contains the cursor.
            PixelRect target = app.snapshot.monitors.front().rect;
            if (app.taskConfig.FullVirtual) {
                target = app.snapshot.virtualBounds;
            } else {
                for (const MonitorInfo& m : app.snapshot.monitors) {
                    if (Contains(m.rect, state.cursor)) {
                        target = m.rect;
                        break;
                    }
                }
            }
            state.selection = target;
            // When a fixed region is being defined, the double click only selects the area;
            // confirming it remains a separate step.
            if (state.fixedDefinition) return;
            state.pickedRect = target;
            app.modeToken = L"fullscreen";
        }
        // Reached with the area just chosen or, when the double click was inside an existing
        // selection, with that selection as it stands.
        RunOverlayCommand(app, OverlayConfirm);
        return;
    }
    // Half of a possible double click: no movement, no Ctrl or Alt, and either nothing selected or
    // a point inside the selection. OnLeftDown compares the next press with what is stored here.
    const bool click = !state.moved &&
                       (state.selection.Empty() ||
                        HitTestSelection(state.selection, app.snapshot, p.x, p.y) == HitInside) &&
                       !Held(VK_CONTROL) && !Held(VK_MENU);
    state.clickPending = click;
    if (click) {
        state.clickTime = static_cast<uint32_t>(GetMessageTime());
        state.clickPoint = state.cursor;
        state.clickHadSelection = !state.selection.Empty();
    }
}

// C copies the frozen picture's colour under the cursor; the overlay stays.
// The tray's balloon would be hidden behind the topmost overlay, so the
// overlay shows the copy beside the pointer for a moment itself.
void CopyColourUnderCursor(App& app, HWND window, bool rgbForm) {
    const PixelPoint cursor = app.selectionState.cursor;
    for (const MonitorCapture& capture : app.captures) {
        // Captured areas are searched for the cursor, and if none contains it nothing is copied
        // and no note appears.
        if (!Contains(capture.captured, cursor)) continue;
        const uint8_t* pixel = capture.surface->bits() +
                               (size_t(cursor.y - capture.captured.top) * size_t(capture.surface->width()) +
                                size_t(cursor.x - capture.captured.left)) * 4;
        const std::wstring text = ColourCopyText(pixel[2], pixel[1], pixel[0], rgbForm);
        StartClipboardAction(app, ClipboardText, false, text);
        app.selectionState.colourNote = L"已复制 " + text;
        // Setting a timer with the same window and number replaces the running one, so a second
        // copy shows its note for the full 1200 ms.
        SetTimer(window, kColourNoteTimer, kColourNoteMs, nullptr);
        return;
    }
}

void OnKey(App& app, HWND window, WPARAM key) {
    SelectionState& state = app.selectionState;
    // A key between two clicks stops them from counting as a double click.
    state.clickPending = false;
    const bool ctrl = Held(VK_CONTROL);
    const bool shift = Held(VK_SHIFT);
    const bool normal = !state.fixedDefinition;
    const bool selected = !state.selection.Empty();
    using A = OverlayKeyAction;
    switch (const A action = OverlayKeyActionFor(key, ctrl, shift)) {
        case A::Escape:
            // Escape goes back one step at a time: it first lets go of the handle chosen by
            // keyboard, and only without one does it cancel the task.
            if (state.keyboardHandle >= 0) {
                state.keyboardHandle = kNoKeyboardHandle;
            } else {
                RunOverlayCommand(app, OverlayCancel);
            }
            break;
        case A::Confirm: RunOverlayCommand(app, OverlayConfirm); break;
        case A::PickWindow:
            // Picks the hovered window only while nothing is selected, so the key cannot replace a
            // selection already drawn.
            if (!selected && !state.hoverWindow.Empty()) {
                state.selection = state.hoverWindow;
                state.pickedRect = state.selection;
                app.modeToken = L"window";
            }
            break;
        case A::Coordinates: RunOverlayCommand(app, OverlayCoordinates); break;
        case A::Annotate:
            // This and the similar checks below keep keys in line with the toolbar, which in
            // fixed-definition mode offers only confirm, coordinates, reselect and cancel.
            if (normal) RunOverlayCommand(app, OverlayAnnotate);
            break;
        case A::Pin:
            if (normal) RunOverlayCommand(app, OverlayPin);
            break;
        case A::Scroll:
            if (normal) RunOverlayCommand(app, OverlayScroll);
            break;
        case A::Record:
            if (normal) RunOverlayCommand(app, OverlayRecord);
            break;
        case A::ToggleSnap: app.taskConfig.Snap = !app.taskConfig.Snap; break;
        case A::SaveAs:
            if (normal) RunOverlayCommand(app, OverlaySaveAs);
            break;
        case A::Copy:
            if (normal) RunOverlayCommand(app, OverlayCopy);
            break;
        case A::CopyColourHex:
        case A::CopyColourRgb:
            if (normal) CopyColourUnderCursor(app, window, action == A::CopyColourRgb);
            break;
        case A::NextHandle:
        case A::PreviousHandle:
            // Adding 7 steps back by one in a ring of eight: from 0 it gives 15 % 8 = 7, and
            // forward from 7 gives 16 % 8 = 0. The extra 8 keeps the sum positive when it starts
            // from a small negative value.
            if (selected) state.keyboardHandle = (state.keyboardHandle + (action == A::PreviousHandle ? 7 : 1) + 8) % 8;
            break;
        case A::Nudge:
        case A::NudgeFar:
            if (selected) {
                const int32_t step = action == A::NudgeFar ? 10 : 1;
                // The arrow key sets one axis and leaves the other at 0; screen y grows downwards,
                // so up is negative.
                const int32_t dx = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
                const int32_t dy = key == VK_UP ? -step : key == VK_DOWN ? step : 0;
                NudgeSelection(state, app.snapshot.virtualBounds, dx, dy);
            }
            break;
        case A::KeyPanel: state.keyPanel = !state.keyPanel; break;
        case A::None: break;
    }
}

LPWSTR CursorFor(int32_t hit) {
    // Opposite edges and opposite corners share a cursor because they are dragged along the same
    // line; whatever is not listed gets the cross for drawing.
    switch (hit) {
        case HitLeft:
        case HitRight: return IDC_SIZEWE;
        case HitTop:
        case HitBottom: return IDC_SIZENS;
        case HitTopLeft:
        case HitBottomRight: return IDC_SIZENWSE;
        case HitTopRight:
        case HitBottomLeft: return IDC_SIZENESW;
        case HitInside: return IDC_SIZEALL;
        default: return IDC_CROSS;
    }
}

// The whole frame off screen, then one copy to the window.
void PaintOverlayFrame(const App& app, OverlayWindowEntry& entry, HDC target) {
    const PixelRect& m = entry.capture->captured;
    const int32_t width = m.right - m.left;
    const int32_t height = m.bottom - m.top;
    // Made at the first paint and kept with the entry, so later paints reuse it.
    if (!entry.frame) entry.frame = std::make_shared<OverlayFrame>();
    HDC frame = entry.frame->Prepare(target, width, height);
    // Without an off-screen DC the overlay is drawn straight to the window, which may flicker but
    // still shows everything.
    if (!frame) {
        PaintOverlay(app, entry, target);
        return;
    }
    PaintOverlay(app, entry, frame);
    BitBlt(target, 0, 0, width, height, frame, 0, 0, SRCCOPY);
}

// Returns true when the overlay handled the message itself.
bool HandleOverlayMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* entry = reinterpret_cast<OverlayWindowEntry*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    *result = 0;
    switch (message) {
        // Takes the input method off the window, so that letter keys arrive as shortcuts and do
        // not start a composition.
        case WM_CREATE: ImmAssociateContext(window, nullptr); return true;
        // Claims the background is already erased; the paint covers the whole window, and erasing
        // first would flicker.
        case WM_ERASEBKGND: *result = 1; return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint and EndPaint run even with nothing to draw, because they mark the window
            // as painted; otherwise Windows would keep sending WM_PAINT.
            HDC dc = BeginPaint(window, &paint);
            if (entry && entry->capture) PaintOverlayFrame(app, *entry, dc);
            EndPaint(window, &paint);
            return true;
        }
        case WM_SETCURSOR: {
            POINT p;
            GetCursorPos(&p);
            SetCursor(LoadCursorW(nullptr,
                                  CursorFor(HitTestSelection(app.selectionState.selection, app.snapshot, p.x, p.y))));
            *result = TRUE;
            return true;
        }
        case WM_CLOSE: RunOverlayCommand(app, OverlayCancel); return true;
        case WM_KEYDOWN:
        // System keys are taken here too and kept from the default handling, which would open a
        // menu on F10 or close the window on Alt+F4.
        case WM_SYSKEYDOWN:
            if (AcceptsInput(app)) {
                OnKey(app, window, wParam);
                RepaintOverlays(app);
            }
            return true;
        case WM_CHAR:
            // "?" is a character on every layout, wherever its key sits.
            if (AcceptsInput(app) && OverlayCharActionFor(static_cast<wchar_t>(wParam)) == OverlayKeyAction::KeyPanel) {
                app.selectionState.keyPanel = !app.selectionState.keyPanel;
                RepaintOverlays(app);
            }
            return true;
        case WM_TIMER:
            if (wParam == kColourNoteTimer) {
                // A window timer repeats until it is killed, and the note needs to be cleared just
                // once.
                KillTimer(window, kColourNoteTimer);
                app.selectionState.colourNote.clear();
                RepaintOverlays(app);
            }
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_SYSCHAR: return true;
        case WM_MOUSEMOVE:
            if (AcceptsInput(app)) {
                OnMouseMove(app, ScreenPoint(window, lParam));
                RepaintOverlays(app);
            }
            return true;
        case WM_LBUTTONDOWN:
            if (AcceptsInput(app)) {
                OnLeftDown(app, window, ScreenPoint(window, lParam));
                RepaintOverlays(app);
            }
            return true;
        case WM_LBUTTONUP:
            // Looser than AcceptsInput on purpose of the drag's end: an open coordinate window
            // does not block the release, so capture and the pressed state are still cleared.
            if (app.taskState == TaskState::Capturing && !app.selectionState.busy) {
                OnLeftUp(app, ScreenPoint(window, lParam));
                RepaintOverlays(app);
            }
            return true;
        case WM_RBUTTONUP:
            if (app.selectionState.busy) return true;  // a box of this task is open
            // The right button steps back: it drops a selection if there is one, and otherwise
            // cancels the task.
            RunOverlayCommand(app, app.selectionState.selection.Empty() ? OverlayCancel : OverlayReselect);
            RepaintOverlays(app);
            return true;
        case WM_CAPTURECHANGED: {
            SelectionState& state = app.selectionState;
            // Capture was taken from outside during a drag, so no release will follow. The
            // selection returns to what it was before the press, while the overlay's own releases
            // are kept out by the two flags.
            if (state.dragging && !state.ignoreCaptureLoss && !state.overlayClosing) {
                state.selection = state.pressSelection;
                state.dragging = false;
                state.doubleClick = false;
                state.clickPending = false;
                RepaintOverlays(app);
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace

void OpenOverlay(App& app) {
    // Each window keeps a pointer to its entry, so the vector must not reallocate while it is
    // filled; room for one entry per capture is made first. The entries also point into
    // app.captures, which must stay unchanged while the windows exist.
    app.overlayWindows.reserve(app.captures.size());
    for (const MonitorCapture& capture : app.captures) {
        app.overlayWindows.push_back({nullptr, &capture, nullptr});
        OverlayWindowEntry& entry = app.overlayWindows.back();
        const PixelRect& r = capture.monitor.rect;
        entry.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"FernwickOverlay", kOverlayTitle, WS_POPUP,
                                       r.left, r.top, r.right - r.left, r.bottom - r.top, app.host, nullptr,
                                       app.instance, &entry);
        // The failed entry stays in the list with a null window, which the repaint and destroy
        // loops step over.
        if (!entry.window) throw std::runtime_error("overlay window");
    }
    // Shown only once all of them exist, so a failure above leaves no part of the overlay on
    // screen.
    for (const OverlayWindowEntry& entry : app.overlayWindows) ShowWindow(entry.window, SW_SHOW);
    POINT cursor;
    GetCursorPos(&cursor);
    // Keyboard focus goes to the window under the cursor, or to the first one if the cursor is on
    // none of them. The list must not be empty here.
    HWND focus = app.overlayWindows.front().window;
    for (const OverlayWindowEntry& entry : app.overlayWindows) {
        if (Contains(entry.capture->monitor.rect, {cursor.x, cursor.y})) {
            focus = entry.window;
            break;
        }
    }
    app.selectionState.cursor = {cursor.x, cursor.y};
    // Remembers the mode the task began with, before a window or full-screen pick overwrites the
    // token.
    app.selectionState.taskMode = app.modeToken;
    SetForegroundWindow(focus);
    SetFocus(focus);
    RepaintOverlays(app);
}

void DestroyOverlayWindows(App& app) {
    SelectionState& state = app.selectionState;
    if (state.dragging) {
        // Same precaution as in OnLeftUp: the capture message sent by this release must not
        // restore the old selection.
        state.ignoreCaptureLoss = true;
        ReleaseCapture();
        state.ignoreCaptureLoss = false;
        state.dragging = false;
    }
    for (OverlayWindowEntry& entry : app.overlayWindows) {
        if (entry.window && IsWindow(entry.window)) {
            // Detached first, so the messages sent during DestroyWindow go to the default handling
            // and do not reach the entry.
            SetWindowLongPtrW(entry.window, GWLP_USERDATA, 0);
            DestroyWindow(entry.window);
        }
    }
    app.overlayWindows.clear();
}

void RepaintOverlays(const App& app) {
    for (const OverlayWindowEntry& entry : app.overlayWindows) {
        // Only marks the window as needing paint, so several calls in a row can end in a single
        // WM_PAINT. FALSE asks for no background erase.
        if (entry.window && IsWindow(entry.window)) InvalidateRect(entry.window, nullptr, FALSE);
    }
}

// Cancelling, reselecting and typing coordinates are handled here, and other commands finish the
// selection. It does not repaint; the message handlers do that afterwards.
void RunOverlayCommand(App& app, int command) {
    switch (command) {
        case OverlayCancel: CancelTask(app); break;
        case OverlayReselect:
            app.selectionState.selection = {};
            app.selectionState.keyboardHandle = kNoKeyboardHandle;
            break;
        case OverlayCoordinates: OpenCoordinateDialog(app, false); break;
        default: FinishSelection(app, command); break;
    }
}

LRESULT CALLBACK OverlayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE comes before WM_CREATE, so the entry is already attached when
    // HandleOverlayMessage sees the latter. Messages that arrive earlier find no entry and get the
    // default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    App* app = CurrentApp();
    if (!app || !GetWindowLongPtrW(window, GWLP_USERDATA)) return DefWindowProcW(window, message, wParam, lParam);
    // A C++ exception must not leave a window procedure into the system code that called it, so
    // failures end here as a tray message.
    try {
        LRESULT result = 0;
        if (HandleOverlayMessage(*app, window, message, wParam, lParam, &result)) return result;
    } catch (...) {
        ShowTrayBalloon(L"截图操作失败，请重试。", true);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace fw
