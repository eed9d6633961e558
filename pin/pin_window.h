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

bool CreatePin(App& app, const ImagePtr& image);
void ClosePin(App& app, PinWindow* pin);
void ToggleAllPins(App& app);
void CloseAllPins(App& app);
void HidePinsForCapture(App& app);
void ShowPinsAfterCapture(App& app);

}  // namespace fw
