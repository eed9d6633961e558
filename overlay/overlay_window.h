#pragma once
// The selection overlay: one borderless topmost window per monitor, each
// showing that monitor's frozen picture, sharing one selection.
#include <windows.h>

#include <memory>

#include "overlay/overlay_frame.h"

namespace fw {

struct App;
struct MonitorCapture;

struct OverlayWindowEntry {
    HWND window = nullptr;
    const MonitorCapture* capture = nullptr;
    std::shared_ptr<OverlayFrame> frame;  // made at the first paint
};

// Opens a window for every captured monitor; throws "overlay window".
void OpenOverlay(App& app);
// Ends any drag without the capture-loss reaction and destroys the windows.
void DestroyOverlayWindows(App& app);
void RepaintOverlays(const App& app);
// Toolbar buttons and keys: cancel, reselect, coordinates or a result command.
void RunOverlayCommand(App& app, int command);
LRESULT CALLBACK OverlayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
