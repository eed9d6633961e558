#pragma once
// The arithmetic of laying a window out for a DPI, over plain values so that
// monitors the test machine does not have can be tried with numbers.
#include <windows.h>

namespace fw {

constexpr int kMinLayoutDpi = 48;
constexpr int kMaxLayoutDpi = 768;

// A design value (96-DPI units) at dpi, rounded to nearest like MulDiv.
int ScaleDesignValue(int value, int dpi);

// A DPI the layout code accepts: a message carrying nonsense must not make
// controls vanish or explode.
int ClampLayoutDpi(int dpi);

// Character height of the 9-point UI font at dpi, negative as CreateFont wants it.
int UiFontHeight(int dpi);

// The DPI a window reports: its own when the system can tell, else the
// monitor's, else the system's; 0 stands for "not available".
int ChooseWindowDpi(int perWindowDpi, int monitorDpi, int systemDpi);

// The window rectangle kept at its left and top with width and height scaled
// from oldDpi to newDpi.
RECT ScaleWindowRect(const RECT& rect, int newDpi, int oldDpi);

// rect cut to the work area's size and moved inside it.
RECT FitRectIntoWorkArea(const RECT& rect, const RECT& work);

}  // namespace fw
