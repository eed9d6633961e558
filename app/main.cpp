/*
 * Passes the Windows entry point on to RunFernwick, whose result becomes the exit code.
 */
#include <windows.h>

#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return fw::RunFernwick(instance); }
