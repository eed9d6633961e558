#include "pin/pin_window.h"

#include "app/app.h"

namespace fw {

// Not built yet: every entry point is inert and creating a pin fails quietly.
bool CreatePin(App&, const ImagePtr&) { return false; }
void ClosePin(App&, PinWindow*) {}
void ToggleAllPins(App&) {}
void CloseAllPins(App& app) { app.pins.list.clear(); }
void HidePinsForCapture(App& app) { app.pins.hiddenForCapture = true; }
void ShowPinsAfterCapture(App& app) { app.pins.hiddenForCapture = false; }

}  // namespace fw
