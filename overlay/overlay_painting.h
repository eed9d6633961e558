#pragma once
#include <windows.h>

#include <string>

namespace fw {

struct App;
struct OverlayWindowEntry;

// Draws one overlay window's monitor into dc, whose origin is the monitor's
// top-left corner: the dimmed picture, the selection, the hint bar, the
// panel with magnifier and colour, and the toolbar.
void PaintOverlay(const App& app, const OverlayWindowEntry& entry, HDC dc);

// The colour line's text for a pixel's red, green and blue.
std::wstring ColourLineText(int red, int green, int blue);

}  // namespace fw
