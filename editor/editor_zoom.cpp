/*
 * Turns wheel, scroll bar, drag and size messages into changes of one shared view,
 * EditorState::viewport, which holds the zoom and the scroll in shown pixels.
 * HandleEditorViewMessage sorts the messages; scrolling ends in ScrollBy and zooming in
 * ZoomEditorTo, and both store a new view, bring the bars in line and repaint. Bars and view
 * depend on each other, since a bar takes room from the client area: UpdateEditorScrollBars
 * therefore settles the bars first and then limits the view to what is left. A pan lasts as long
 * as the window keeps the mouse capture.
 */
#include "editor/editor_zoom.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "app/app.h"
#include "editor/editor_geometry.h"
#include "editor/editor_view.h"
#include "editor/editor_window.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

constexpr LONG kWheelStep = 48;  // shown pixels a wheel notch scrolls


// Positive distances move towards the right and bottom of the picture. LimitedView has the last
// word on the position, so callers may ask for more than there is; when nothing is left of the
// move, neither the bars nor the picture are touched.
void ScrollBy(App& app, HWND window, LONG dx, LONG dy) {
    EditorState& editor = app.editor;
    if (!editor.document || (dx == 0 && dy == 0)) return;
    const Image& picture = *editor.document->current;
    EditorView view = editor.viewport;
    view.scroll.x += dx;
    view.scroll.y += dy;
    view = LimitedView(EditorPictureArea(app, window), picture.width, picture.height, view);
    if (view.scroll.x == editor.viewport.scroll.x && view.scroll.y == editor.viewport.scroll.y) return;
    editor.viewport = view;
    UpdateEditorScrollBars(app, window);
    RepaintEditor(window);
}

bool HasStyle(HWND window, DWORD style) { return (GetWindowLongPtrW(window, GWL_STYLE) & style) != 0; }

// Windows lets a thumb go no further than nMax - nPage + 1, so nMax is the last shown pixel and
// not the count. A picture shown 1000 wide in an area of 400 gives nMax 999 and a last position of
// 600, which is just where its right edge meets the area's.
void SetBar(HWND window, int bar, LONG shown, LONG page, LONG position) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max<LONG>(shown - 1, 0);
    info.nPage = static_cast<UINT>(std::max<LONG>(page, 0));
    info.nPos = position;
    SCROLLINFO now = {};
    now.cbSize = sizeof(now);
    now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (GetScrollInfo(window, bar, &now) && now.nMin == info.nMin && now.nMax == info.nMax &&
        now.nPage == info.nPage && now.nPos == info.nPos) {
        return;  // unchanged: no flicker of the bar on every repaint
    }
    SetScrollInfo(window, bar, &info, TRUE);
}

// A scroll bar's request, in shown pixels: lines as a wheel notch, pages as
// the area, the thumb where it was dragged.
void OnScrollBar(App& app, HWND window, int bar, int request) {
    if (!app.editor.document) return;
    const RECT area = EditorPictureArea(app, window);
    const LONG page = bar == SB_HORZ ? area.right - area.left : area.bottom - area.top;
    const LONG now = bar == SB_HORZ ? app.editor.viewport.scroll.x : app.editor.viewport.scroll.y;
    LONG to = now;
    switch (request) {
        case SB_LINEUP: to -= kWheelStep; break;
        case SB_LINEDOWN: to += kWheelStep; break;
        case SB_PAGEUP: to -= page; break;
        case SB_PAGEDOWN: to += page; break;
        case SB_TOP: to = 0; break;
        // Far beyond any end, for LimitedView to cut back. Half of LONG_MAX leaves headroom for
        // the subtraction below and the addition in ScrollBy.
        case SB_BOTTOM: to = LONG_MAX / 2; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info = {};
            info.cbSize = sizeof(info);
            // The message itself carries only 16 bits of the thumb's position; nTrackPos has all
            // 32, so tall pictures at a high zoom scroll correctly.
            info.fMask = SIF_TRACKPOS;
            if (GetScrollInfo(window, bar, &info)) to = info.nTrackPos;
            break;
        }
        // SB_ENDSCROLL ends here too: the requests before it have already moved the view.
        default: return;
    }
    // The requests were turned into a target position, but ScrollBy takes a distance, hence the
    // difference.
    if (bar == SB_HORZ) {
        ScrollBy(app, window, to - now, 0);
    } else {
        ScrollBy(app, window, 0, to - now);
    }
}

// While Space is held, the left button drags the view as the middle one does.
bool SpaceHeld() { return (GetKeyState(VK_SPACE) & 0x8000) != 0; }

// The pan counts as begun only if the window really got the capture. Without it a button released
// outside the window would go unnoticed and the view would keep following the pointer.
void StartPan(App& app, HWND window, LPARAM lParam) {
    EditorState& editor = app.editor;
    editor.panFrom = MessagePoint(lParam);
    SetCapture(window);
    editor.panning = GetCapture() == window;
}

// The middle button's release comes here even when no pan is under way; the early return then
// keeps it from releasing a capture that another drag holds. The flag is cleared first because
// ReleaseCapture sends WM_CAPTURECHANGED before it returns.
void EndPan(App& app) {
    if (!app.editor.panning) return;
    app.editor.panning = false;
    ReleaseCapture();
}

void OnWheel(App& app, HWND window, WPARAM wParam, LPARAM lParam, bool sideways) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    const WORD keys = GET_KEYSTATE_WPARAM(wParam);
    const bool ctrl = (keys & MK_CONTROL) || (GetKeyState(VK_CONTROL) & 0x8000);
    const bool shift = (keys & MK_SHIFT) || (GetKeyState(VK_SHIFT) & 0x8000);
    if (!sideways && ctrl) {
        // Wheel messages give screen coordinates, unlike button messages, so they must be
        // converted. The signed casts matter on monitors left of or above the primary one: 0xFFF6
        // has to be read as -10, not 65526.
        POINT anchor = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        ScreenToClient(window, &anchor);
        const EditorState& editor = app.editor;
        if (!editor.document || delta == 0) return;
        const Image& picture = *editor.document->current;
        // Only the sign of delta counts for the zoom: one message moves one level, however large
        // its delta.
        const int zoom = SteppedZoom(EditorPictureArea(app, window), picture.width, picture.height,
                                     editor.viewport.zoom, delta > 0 ? 1 : -1);
        ZoomEditorTo(app, window, zoom, anchor);
        return;
    }
    // Turning the wheel forward gives a positive delta but scrolls up, hence the minus: a delta of
    // 120 becomes -48, and a fine wheel's 30 becomes -12. A sideways wheel is positive to the
    // right already, so its sign is turned back below.
    const LONG amount = -MulDiv(delta, kWheelStep, WHEEL_DELTA);
    if (sideways) {
        ScrollBy(app, window, -amount, 0);
    } else if (shift) {
        ScrollBy(app, window, amount, 0);
    } else {
        ScrollBy(app, window, 0, amount);
    }
}

}  // namespace

// GetClientRect leaves the scroll bars out, so the area changes whenever a bar comes or goes. Ask
// again after such a change instead of keeping an earlier result.
RECT EditorPictureArea(const App& app, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return EditorImageArea(client, LayoutDpi(app, window));
}

// Needs an open document, which it does not check. The rectangle may reach beyond the picture area
// when the picture is zoomed in.
RECT EditorShownRect(const App& app, HWND window) {
    const Image& picture = *app.editor.document->current;
    return ViewImageRect(EditorPictureArea(app, window), picture.width, picture.height, app.editor.viewport);
}

void UpdateEditorScrollBars(App& app, HWND window) {
    EditorState& editor = app.editor;
    if (!editor.document || editor.placingScrollBars) return;
    const Image& picture = *editor.document->current;
    const SIZE bar = {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
    // The client area as it would be without bars, which GetClientRect leaves out.
    RECT client;
    GetClientRect(window, &client);
    if (HasStyle(window, WS_VSCROLL)) client.right += bar.cx;
    if (HasStyle(window, WS_HSCROLL)) client.bottom += bar.cy;
    // The choice is made from the area without bars, so that it does not depend on the bars
    // present now. A client width of 983 beside a 17 pixel bar counts as 1000 again; measured as
    // 983, a bar could itself be the reason for keeping it.
    const ViewScrollBars needed =
        NeededScrollBars(EditorImageArea(client, LayoutDpi(app, window)), bar, picture.width, picture.height, editor.viewport.zoom);
    // Showing or hiding a bar resizes the client area, which comes back here.
    editor.placingScrollBars = true;
    if (needed.horizontal != HasStyle(window, WS_HSCROLL)) ShowScrollBar(window, SB_HORZ, needed.horizontal);
    if (needed.vertical != HasStyle(window, WS_VSCROLL)) ShowScrollBar(window, SB_VERT, needed.vertical);
    editor.placingScrollBars = false;
    // Measured anew, because the bars may just have changed it; the scroll limit and the page
    // sizes must both come from this final area.
    const RECT area = EditorPictureArea(app, window);
    editor.viewport = LimitedView(area, picture.width, picture.height, editor.viewport);
    const SIZE shown = ViewShownSize(area, picture.width, picture.height, editor.viewport.zoom);
    if (needed.horizontal) SetBar(window, SB_HORZ, shown.cx, area.right - area.left, editor.viewport.scroll.x);
    if (needed.vertical) SetBar(window, SB_VERT, shown.cy, area.bottom - area.top, editor.viewport.scroll.y);
}

// The bars are updated before the percentage is worked out, since a zoom that fits the picture
// depends on the area they leave.
void ShowEditorZoom(App& app, HWND window) {
    if (!app.editor.document) return;
    UpdateEditorScrollBars(app, window);
    const Image& picture = *app.editor.document->current;
    const int32_t percent =
        ViewPercent(EditorPictureArea(app, window), picture.width, picture.height, app.editor.viewport.zoom);
    wchar_t text[32];
    std::swprintf(text, 32, L"%d %%", static_cast<int>(percent));
    SetDlgItemTextW(window, EditorZoomId, text);
}

// The new view is worked out in the area as it is before the bars change. ShowEditorZoom then
// adjusts the bars and limits the view again, so it has to run before the repaint.
void ZoomEditorTo(App& app, HWND window, int zoom, POINT anchor) {
    EditorState& editor = app.editor;
    if (!editor.document) return;
    const Image& picture = *editor.document->current;
    editor.viewport = ZoomedAround(EditorPictureArea(app, window), picture.width, picture.height, editor.viewport,
                                   zoom, anchor);
    ShowEditorZoom(app, window);
    RepaintEditor(window);
}

void StepEditorZoom(App& app, HWND window, int step) {
    if (!app.editor.document) return;
    const Image& picture = *app.editor.document->current;
    const RECT area = EditorPictureArea(app, window);
    const int zoom = SteppedZoom(area, picture.width, picture.height, app.editor.viewport.zoom, step);
    // The anchor is a client point, so the edges are averaged rather than the width halved: an
    // area from 20 to 820 has its centre at 420, not 400.
    ZoomEditorTo(app, window, zoom, {(area.left + area.right) / 2, (area.top + area.bottom) / 2});
}

// True means that the message is used up. WM_CAPTURECHANGED and WM_SIZE do their work here and
// still return false, so that the caller can handle them as well.
bool HandleEditorViewMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EditorState& editor = app.editor;
    switch (message) {
        case WM_MOUSEWHEEL: OnWheel(app, window, wParam, lParam, false); return true;
        case WM_MOUSEHWHEEL: OnWheel(app, window, wParam, lParam, true); return true;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lParam) return false;  // a control's own bar
            OnScrollBar(app, window, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
            return true;
        case WM_MBUTTONDOWN:
            // The capture belongs to the mark being drawn or moved, so the press is swallowed
            // without starting a pan.
            if (editor.dragging || editor.moving) return true;
            StartPan(app, window, lParam);
            return true;
        case WM_LBUTTONDOWN:
            if (!SpaceHeld() || editor.dragging || editor.moving || editor.panning) return false;
            StartPan(app, window, lParam);
            return true;
        case WM_LBUTTONUP:
            if (!editor.panning) return false;
            EndPan(app);
            return true;
        case WM_SETCURSOR:
            if (LOWORD(lParam) != HTCLIENT || !(editor.panning || SpaceHeld())) return false;
            SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
            return true;
        case WM_MOUSEMOVE:
            if (!editor.panning) return false;
            {
                const POINT at = MessagePoint(lParam);
                // The picture follows the pointer: a move from x 300 to 290 scrolls by 10 and
                // shifts the picture 10 to the left. panFrom advances even when the view was
                // stopped at an edge, so turning back takes effect at once.
                ScrollBy(app, window, editor.panFrom.x - at.x, editor.panFrom.y - at.y);
                editor.panFrom = at;
            }
            return true;
        case WM_MBUTTONUP: EndPan(app); return true;
        // The capture is already gone, so only the flag is cleared; calling EndPan could take the
        // capture from its new holder.
        case WM_CAPTURECHANGED: editor.panning = false; return false;
        case WM_SIZE:
            if (editor.document) {
                const Image& picture = *editor.document->current;
                // This also runs from within ShowScrollBar, when UpdateEditorScrollBars returns at
                // once; limiting the view here makes it fit the new area in that case too.
                editor.viewport = LimitedView(EditorPictureArea(app, window), picture.width, picture.height,
                                              editor.viewport);
                ShowEditorZoom(app, window);
            }
            return false;
        default: return false;
    }
}

}  // namespace fw
