#pragma once
// The program's application object in the test process, with a real host
// window and the window classes registered, for tests that drive the
// program's own windows in-process and read its state directly.
#include <windows.h>

#include "app/app.h"

namespace fwtest {

class InProcessHost {
public:
    // Declare after the App it serves: it must go before the App does.
    InProcessHost(fw::App& app, const wchar_t* title);
    ~InProcessHost();
    InProcessHost(const InProcessHost&) = delete;
    InProcessHost& operator=(const InProcessHost&) = delete;

private:
    fw::App& app_;
};

}  // namespace fwtest
