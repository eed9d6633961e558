#pragma once
// Per-window DPI records: every control made through CreateControl is
// remembered with its design rectangle so that a move to a monitor with
// another DPI can lay the window out again.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "app/unique_handle.h"

namespace fw {

struct App;

struct ControlPlacement {
    HWND control = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct WindowScale {
    int32_t dpi = 96;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    bool busy = false;
    UniqueGdiObject font;  // this window's font for its DPI, when it has its own
    std::vector<ControlPlacement> controls;
};

int ScaleSystem(const App& app, int value);
int ScaleForWindow(const App& app, HWND window, int value);

// The DPI a window's controls are laid out for: its scale record's, or the
// system DPI for a window without one.
int LayoutDpi(const App& app, HWND window);

// The window's DPI with the fallbacks older systems need.
int WindowDpi(const App& app, HWND window);

// Lays a freshly built window out for the DPI of the monitor it is on.
void FitWindowToDpi(App& app, HWND window);
void ApplyWindowDpi(App& app, HWND window, int dpi, const RECT* suggested);

// DPI changes and the record's teardown, shared by the windows built from
// created controls; true when the message needs no further processing.
bool HandleScaleMessages(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
