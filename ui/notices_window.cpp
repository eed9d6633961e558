/*
 * Shows one read-only window with the licence notices embedded in the executable. OpenNotices
 * raises the window recorded in app.notices, or loads the resource, builds the window around a
 * multiline edit control and records it. NoticesWindowProc keeps that control fitted to the client
 * area and clears the record on destruction, so the next call builds afresh.
 */
#include "ui/notices_window.h"

#include <string>

#include "app/app.h"
#include "ui/controls.h"
#include "ui/notices_text.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

constexpr int kNoticesEditId = 401;

// The notices resource as text; false when the executable has none.
bool LoadNoticesBody(HINSTANCE instance, std::wstring& body) {
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(kNoticesResourceId), RT_RCDATA);
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    // LockResource returns memory that belongs to the loaded module, so nothing is freed here.
    const auto* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    const DWORD size = SizeofResource(instance, resource);
    if (!bytes) return false;
    // The first call only counts characters. Because the length is passed explicitly, no
    // terminator is counted or written, and the string ends up exactly chars long; an empty result
    // still returns true with an empty body.
    const int chars = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), nullptr, 0);
    body.assign(static_cast<size_t>(chars > 0 ? chars : 0), L'\0');
    if (chars > 0) MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), body.data(), chars);
    return true;
}

}  // namespace

void OpenNotices(App& app) {
    if (app.notices) {
        ShowWindow(app.notices, SW_RESTORE);
        SetForegroundWindow(app.notices);
        return;
    }
    std::wstring body;
    if (!LoadNoticesBody(app.instance, body)) return;
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, L"FernwickNotices", L"Fernwick · 关于与第三方许可",
                                  WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, ScaleSystem(app, 760),
                                  ScaleSystem(app, 580), nullptr, nullptr, app.instance, nullptr);
    if (!window) return;
    app.notices = window;
    constexpr DWORD kReadOnlyText = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
    // Pins the combined bits: 0x200000 + 0x10000 + 0x800 + 0x40 + 0x4.
    static_assert(kReadOnlyText == 0x00210844);
    HWND edit = CreateControl(app, window, L"EDIT", L"", kReadOnlyText, kNoticesEditId, 8, 8, 730, 525);
    if (edit) {
        SendMessageW(edit, EM_SETLIMITTEXT, 1000000, 0);
        SetWindowTextW(edit, NoticesText(body).c_str());
    }
    FitWindowToDpi(app, window);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

LRESULT CALLBACK NoticesWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    if (app && HandleScaleMessages(*app, window, message, wParam, lParam)) return 0;
    switch (message) {
        case WM_SIZE: {
            const RECT r = NoticesEditRect(LOWORD(lParam), HIWORD(lParam));
            // Resized by control id, as the procedure keeps no handle of its own.
            MoveWindow(GetDlgItem(window, kNoticesEditId), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // Comparing handles keeps another window of this class from clearing the record.
            if (app && app->notices == window) app->notices = nullptr;
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace fw
