#pragma once
#include <windows.h>

namespace fw {

// The program's eight window classes, each with its window procedure.
void RegisterWindowClasses(HINSTANCE instance);

}  // namespace fw
