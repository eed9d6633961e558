#pragma once
// The window procedure of class "FernwickPin": painting, dragging by the
// picture, wheel zoom, Ctrl+wheel opacity and the right-click menu.
#include <windows.h>

namespace fw {

struct App;

LRESULT CALLBACK PinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What a chosen menu item does to the pin of window (nothing when the pin
// is gone meanwhile, or for any other item).
void RunPinMenuItem(App& app, HWND window, int item);

}  // namespace fw
