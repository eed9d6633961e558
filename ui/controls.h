#pragma once
// Child controls created in code, positioned in 96-DPI design units.
#include <windows.h>

#include <string>
#include <vector>

namespace fw {

struct App;

HWND CreateControl(App& app, HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int id,
                   int x, int y, int width, int height);
HWND CreateLabel(App& app, HWND parent, const std::wstring& text, int x, int y, int width, int height);
// A drop-down list; selected out of range leaves nothing selected.
HWND CreateCombo(App& app, HWND parent, int id, int x, int y, int width, const std::vector<std::wstring>& items,
                 int selected);

// The answer to WM_CTLCOLORSTATIC for labels (and read-only text) on a
// window-coloured background: the default dialog grey would draw bands.
LRESULT WindowColouredLabel(WPARAM dc);

void SetCheck(HWND parent, int id, bool checked);
bool GetCheck(HWND parent, int id);
std::wstring GetControlText(HWND parent, int id);
// The whole text of a window or control; empty for none.
std::wstring GetWindowTextString(HWND control);

}  // namespace fw
