#pragma once
// Waiting for the selection overlay of a running program to take input.
#include <windows.h>

namespace fwtest {

// True once an overlay window of process pid is up, in front, and follows
// the pointer: moved to (x, y), it draws its panel below right of it. New
// windows can miss input that arrives before the display system maps them.
bool WaitForOverlayInput(DWORD pid, int x = 1500, int y = 700);

// Points at (x, y) and waits until the overlay has drawn its panel there, so
// that every earlier pointer event has been handled. Only while nothing
// covers the panel's corner (no toolbar there).
bool PointOverlayAt(int x, int y);

// A left-button drag on the overlay that starts exactly at (fromX, fromY).
void DragOnOverlay(int fromX, int fromY, int toX, int toY);

// Starts a region selection in the program of process pid (host window host)
// and opens its coordinate window with N; the window once shown, else null.
HWND OpenSelectionCoordinates(DWORD pid, HWND host);

}  // namespace fwtest
