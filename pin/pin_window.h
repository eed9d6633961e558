#pragma once
// Pins: floating, zoomable, translucent copies of a result that stay on top
// while the user works from them.
#include <windows.h>

#include <memory>
#include <vector>

#include "capture/image.h"
#include "capture/pixel_rect.h"

namespace fw {

struct App;

struct PinWindow {
    HWND window = nullptr;  // null once the window is destroyed
    ImagePtr image;         // shared with the capture or editor, never modified
    bool visible = true;    // the user wants this pin shown
    int32_t opacity = 255;  // layered alpha, 40 ... 255
    DWORD lastClickTime = 0;  // press time of the last click that moved nothing; 0 none
    POINT lastClickPoint = {};
};

struct PinState {
    std::vector<std::unique_ptr<PinWindow>> list;  // creation order
    bool hiddenForCapture = false;
};

constexpr const wchar_t* kPinClass = L"FernwickPin";
constexpr const wchar_t* kPinTitle = L"Fernwick 贴图";
constexpr DWORD kPinStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kPinExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// False, after telling the user, when the limits are reached or the window
// cannot be made; the caller keeps its picture then. The picture opens over
// where (screen pixels: where it was captured or shown), held inside that
// monitor's work area; with no place it opens near the primary's corner.
bool CreatePin(App& app, const ImagePtr& image, const PixelRect& where = PixelRect{});
void ClosePin(App& app, PinWindow* pin);
void ToggleAllPins(App& app);
void CloseAllPins(App& app);
void HidePinsForCapture(App& app);
void ShowPinsAfterCapture(App& app);

// The pin whose window this is, or null.
PinWindow* FindPin(const App& app, HWND window);

}  // namespace fw
