#pragma once
// The coordinate entry window: a rectangle typed in physical pixels, either
// replacing the overlay's selection or defining the fixed region.
#include <windows.h>

namespace fw {

struct App;

enum CoordinateControlId : int {
    CoordinateOk = IDOK,
    CoordinateCancel = IDCANCEL,
    CoordinateX = 301,
    CoordinateY = 302,
    CoordinateWidth = 303,
    CoordinateHeight = 304,
};

constexpr const wchar_t* kCoordinateFixedTitle = L"输入固定区域 · 物理像素";
constexpr const wchar_t* kCoordinateSelectionTitle = L"输入选区坐标 · 物理像素";

// Opens the window (fixed mode only while no capture runs), or raises the
// one that is open whatever its mode.
void OpenCoordinateDialog(App& app, bool fixedMode);
// Closes it; during a selection the overlay gets the keyboard back.
void CloseCoordinateDialog(App& app);
LRESULT CALLBACK CoordinateWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
