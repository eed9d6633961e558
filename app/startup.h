#pragma once
#include <windows.h>

namespace fw {

// The whole life of the process; returns its exit code.
int RunFernwick(HINSTANCE instance);

}  // namespace fw
