#include "editor/editor_zoom.h"

#include <algorithm>
#include <cwchar>

#include "app/app.h"
#include "editor/editor_geometry.h"
#include "editor/editor_view.h"
#include "editor/editor_window.h"

namespace fw {
namespace {

int LayoutDpiOf(const App& app, HWND window) {
    const auto found = app.scales.find(window);
    return found == app.scales.end() ? app.systemDpi : found->second.dpi;
}

constexpr LONG kWheelStep = 48;  // shown pixels a wheel notch scrolls

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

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
    Redraw(window);
}

void OnWheel(App& app, HWND window, WPARAM wParam, LPARAM lParam, bool sideways) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    const WORD keys = GET_KEYSTATE_WPARAM(wParam);
    const bool ctrl = (keys & MK_CONTROL) || (GetKeyState(VK_CONTROL) & 0x8000);
    const bool shift = (keys & MK_SHIFT) || (GetKeyState(VK_SHIFT) & 0x8000);
    if (!sideways && ctrl) {
        POINT anchor = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        ScreenToClient(window, &anchor);
        const EditorState& editor = app.editor;
        if (!editor.document || delta == 0) return;
        const Image& picture = *editor.document->current;
        const int zoom = SteppedZoom(EditorPictureArea(app, window), picture.width, picture.height,
                                     editor.viewport.zoom, delta > 0 ? 1 : -1);
        ZoomEditorTo(app, window, zoom, anchor);
        return;
    }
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

RECT EditorPictureArea(const App& app, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return EditorImageArea(client, LayoutDpiOf(app, window));
}

RECT EditorShownRect(const App& app, HWND window) {
    const Image& picture = *app.editor.document->current;
    return ViewImageRect(EditorPictureArea(app, window), picture.width, picture.height, app.editor.viewport);
}

void ShowEditorZoom(App& app, HWND window) {
    if (!app.editor.document) return;
    const Image& picture = *app.editor.document->current;
    const int32_t percent =
        ViewPercent(EditorPictureArea(app, window), picture.width, picture.height, app.editor.viewport.zoom);
    wchar_t text[32];
    std::swprintf(text, 32, L"%d %%", static_cast<int>(percent));
    SetDlgItemTextW(window, EditorZoomId, text);
}

void ZoomEditorTo(App& app, HWND window, int zoom, POINT anchor) {
    EditorState& editor = app.editor;
    if (!editor.document) return;
    const Image& picture = *editor.document->current;
    editor.viewport = ZoomedAround(EditorPictureArea(app, window), picture.width, picture.height, editor.viewport,
                                   zoom, anchor);
    ShowEditorZoom(app, window);
    Redraw(window);
}

void StepEditorZoom(App& app, HWND window, int step) {
    if (!app.editor.document) return;
    const Image& picture = *app.editor.document->current;
    const RECT area = EditorPictureArea(app, window);
    const int zoom = SteppedZoom(area, picture.width, picture.height, app.editor.viewport.zoom, step);
    ZoomEditorTo(app, window, zoom, {(area.left + area.right) / 2, (area.top + area.bottom) / 2});
}

bool HandleEditorViewMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EditorState& editor = app.editor;
    switch (message) {
        case WM_MOUSEWHEEL: OnWheel(app, window, wParam, lParam, false); return true;
        case WM_MOUSEHWHEEL: OnWheel(app, window, wParam, lParam, true); return true;
        case WM_MBUTTONDOWN:
            if (editor.dragging || editor.moving) return true;
            editor.panFrom = MessagePoint(lParam);
            SetCapture(window);
            editor.panning = GetCapture() == window;
            return true;
        case WM_MOUSEMOVE:
            if (!editor.panning) return false;
            {
                const POINT at = MessagePoint(lParam);
                ScrollBy(app, window, editor.panFrom.x - at.x, editor.panFrom.y - at.y);
                editor.panFrom = at;
            }
            return true;
        case WM_MBUTTONUP:
            if (editor.panning) {
                editor.panning = false;
                ReleaseCapture();
            }
            return true;
        case WM_CAPTURECHANGED: editor.panning = false; return false;
        case WM_SIZE:
            if (editor.document) {
                const Image& picture = *editor.document->current;
                editor.viewport = LimitedView(EditorPictureArea(app, window), picture.width, picture.height,
                                              editor.viewport);
                ShowEditorZoom(app, window);
            }
            return false;
        default: return false;
    }
}

}  // namespace fw
