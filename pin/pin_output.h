#pragma once
// A pin's own pixels through the normal outputs: each copy or save-as is a
// task of its own, so that the review window, retries and the file-name
// pattern work as for a capture.
namespace fw {

struct App;
struct PinWindow;

enum class PinOutput { Copy, SaveAs };

// Refused with a balloon while another task runs; the pin itself is never changed.
void StartPinOutput(App& app, const PinWindow& pin, PinOutput output);

}  // namespace fw
