#pragma once

namespace fw {

struct App;

// The one message loop of the program, with keyboard navigation routed to the
// dialog-like windows. Returns when the quit message arrives.
void RunMessageLoop(App& app);

}  // namespace fw
