/*
 * Creates child controls and reads or sets their state. Labels and combo boxes go through
 * CreateControl, which scales the design units, applies the UI font and records the control under
 * its parent in app.scales. The font and the parent window must therefore exist first. A creator
 * returns null when the window cannot be made, and nothing is recorded then.
 */
#include "ui/controls.h"

#include <cwchar>

#include "app/app.h"
#include "ui/child_focus.h"
#include "ui/window_scale.h"

namespace fw {

HWND CreateControl(App& app, HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int id,
                   int x, int y, int width, int height) {
    // Only the exact class name gets the sunken frame; callers spell edits "EDIT".
    const DWORD exStyle = std::wcscmp(className, L"EDIT") == 0 ? WS_EX_CLIENTEDGE : 0;
    // For a child window the menu parameter carries the control id, hence the cast.
    HWND control = CreateWindowExW(exStyle, className, text.c_str(), style | WS_CHILD | WS_VISIBLE,
                                   ScaleSystem(app, x), ScaleSystem(app, y), ScaleSystem(app, width),
                                   ScaleSystem(app, height), parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), app.instance, nullptr);
    if (!control) return nullptr;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(app.uiFont.get()), TRUE);
    // The first control of a parent creates the entry and notes the system DPI it was scaled for;
    // later controls leave that DPI alone. The stored numbers are the unscaled design units, not
    // pixels.
    auto [entry, added] = app.scales.try_emplace(parent);
    if (added) entry->second.dpi = app.systemDpi;
    entry->second.controls.push_back({control, x, y, width, height});
    // This compares against the stored handle, so settings.window must be set before that window's
    // controls are created, or they get no focus subclass.
    if (parent == app.settings.window) InstallChildFocusSubclass(control);
    return control;
}

LRESULT WindowColouredLabel(WPARAM dc) {
    SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_WINDOW));
    // The system owns this brush, so nobody may delete it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

HWND CreateLabel(App& app, HWND parent, const std::wstring& text, int x, int y, int width, int height) {
    return CreateControl(app, parent, L"STATIC", text, 0, 0, x, y, width, height);
}

HWND CreateCombo(App& app, HWND parent, int id, int x, int y, int width, const std::vector<std::wstring>& items,
                 int selected) {
    constexpr DWORD kDropDownList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    static_assert(kDropDownList == 0x00210003);
    // The height is that of the open list, not of the closed box.
    HWND combo = CreateControl(app, parent, L"COMBOBOX", L"", kDropDownList, id, x, y, width, 240);
    if (!combo) return nullptr;
    for (const std::wstring& item : items) {
        // The style does not sort, so the list keeps the order of items and selected is an index
        // into that vector.
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return combo;
}

void SetCheck(HWND parent, int id, bool checked) {
    CheckDlgButton(parent, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// An indeterminate box or a missing control reads as unchecked.
bool GetCheck(HWND parent, int id) { return IsDlgButtonChecked(parent, id) == BST_CHECKED; }

std::wstring GetControlText(HWND parent, int id) { return GetWindowTextString(GetDlgItem(parent, id)); }

std::wstring GetWindowTextString(HWND control) {
    if (!control) return L"";
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    // The buffer has one character more than the length because GetWindowTextW also writes a
    // terminator. The reported length can exceed the real text, so the string is then cut to the
    // number copied; 0 leaves it empty.
    const int copied = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace fw
