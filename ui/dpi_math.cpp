/*
 * Pure DPI arithmetic: scaling lengths and rectangles, choosing a DPI and fitting a window into a
 * work area.
 */
#include "ui/dpi_math.h"

#include <algorithm>

namespace fw {

// Halves round up: 27 at 144 DPI is 40.5 and gives 41.
int ScaleDesignValue(int value, int dpi) { return MulDiv(value, dpi, 96); }

int ClampLayoutDpi(int dpi) { return std::clamp(dpi, kMinLayoutDpi, kMaxLayoutDpi); }

// A point is 1/72 inch, so 96 DPI gives -12.
int UiFontHeight(int dpi) { return -MulDiv(9, dpi, 72); }

int ChooseWindowDpi(int perWindowDpi, int monitorDpi, int systemDpi) {
    int dpi = perWindowDpi > 0 ? perWindowDpi : (monitorDpi > 0 ? monitorDpi : systemDpi);
    return dpi < 1 ? systemDpi : dpi;
}

RECT ScaleWindowRect(const RECT& rect, int newDpi, int oldDpi) {
    // MulDiv returns -1 for a zero divisor, which would turn the rectangle inside out.
    if (oldDpi <= 0) return rect;
    const int width = MulDiv(rect.right - rect.left, newDpi, oldDpi);
    const int height = MulDiv(rect.bottom - rect.top, newDpi, oldDpi);
    return {rect.left, rect.top, rect.left + width, rect.top + height};
}

RECT FitRectIntoWorkArea(const RECT& rect, const RECT& work) {
    const LONG width = std::min(rect.right - rect.left, work.right - work.left);
    const LONG height = std::min(rect.bottom - rect.top, work.bottom - work.top);
    // The width is already limited to the area, so both bounds can hold: 400 wide at 1500 in 0 to
    // 1280 gives 880.
    const LONG left = std::min(work.right - width, std::max(work.left, rect.left));
    const LONG top = std::min(work.bottom - height, std::max(work.top, rect.top));
    return {left, top, left + width, top + height};
}

}  // namespace fw
