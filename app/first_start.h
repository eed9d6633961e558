#pragma once

namespace fw {

struct App;

// A start without a settings file: one balloon that says where the program
// is and how to begin, and the file written with the defaults so that the
// greeting is not repeated.
void GreetFirstStart(App& app);

}  // namespace fw
