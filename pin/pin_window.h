#pragma once
// Pins: floating, zoomable, translucent copies of a result that stay on top
// while the user works from them.
#include <windows.h>

#include <memory>
#include <vector>

#include "capture/image.h"

namespace fw {

struct App;

struct PinWindow {
    HWND window = nullptr;  // null once the window is destroyed
    ImagePtr image;         // shared with the capture or editor, never modified
    bool visible = true;    // the user wants this pin shown
    int32_t opacity = 255;  // layered alpha, 40 ... 255
};

struct PinState {
    std::vector<std::unique_ptr<PinWindow>> list;  // creation order
    bool hiddenForCapture = false;
};

constexpr const wchar_t* kPinClass = L"FernwickPin";
constexpr DWORD kPinStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kPinExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// False, after telling the user, when the limits are reached or the window
// cannot be made; the caller keeps its picture then.
bool CreatePin(App& app, const ImagePtr& image);
void ClosePin(App& app, PinWindow* pin);
void ToggleAllPins(App& app);
void CloseAllPins(App& app);
void HidePinsForCapture(App& app);
void ShowPinsAfterCapture(App& app);

// The pin whose window this is, or null.
PinWindow* FindPin(const App& app, HWND window);

}  // namespace fw
