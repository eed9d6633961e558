// A library that exists only beside the test programs, where a planted copy of
// a system library would sit; the system folder has none of this name.
#include <windows.h>

extern "C" __declspec(dllexport) int FernwickPlantedLibrary() { return 42; }
