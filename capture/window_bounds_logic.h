#pragma once
// Which top-level windows can be captured and what rectangle they occupy,
// decided over what the system reported about them.
#include <cstdint>
#include <optional>
#include <string_view>

#include "capture/pixel_rect.h"

namespace fw {

struct WindowState {
    bool exists = false;
    bool visible = false;
    bool iconic = false;
    uint32_t processId = 0;  // owning process
    bool isDesktop = false;  // the desktop window or the shell's desktop window
};

// A window qualifies only while it exists, is shown and not minimised, belongs
// to another process (the program never captures its own windows) and is
// not the desktop itself.
bool IsCaptureCandidate(const WindowState& window, uint32_t ownProcessId);

struct WindowGeometry {
    std::optional<uint32_t> cloaked;        // absent when the query failed
    std::optional<PixelRect> frameBounds;   // the compositor's extended frame
    std::optional<PixelRect> windowRect;    // the classic window rectangle
};

// The visible rectangle of a candidate window, or nothing when it is cloaked,
// no rectangle could be read, or the rectangle is empty. A failed cloak
// query is no reason to reject: older systems and Wine do not answer it.
std::optional<PixelRect> CaptureBoundsFromGeometry(const WindowGeometry& geometry);

// The task bar and notification-area windows (Windows' and Wine's): they
// take the foreground when the tray is clicked, but the user's target is the
// window that was in front before. Compared exactly, as class names are.
bool IsShellTrayClass(std::wstring_view className);

// Half-open: a point on the right or bottom edge is outside.
bool RectContainsPoint(const PixelRect& rect, int32_t x, int32_t y);

}  // namespace fw
