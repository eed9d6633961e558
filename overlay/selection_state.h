#pragma once
// The interaction state of the selection overlay for one capture task. Plain
// data: the overlay window changes it, the geometry functions compute on it.
#include <cstdint>
#include <string>

#include "capture/pixel_rect.h"

namespace fw {

struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Which part of the selection a point grabs. Edge values combine as bits;
// the named corners are those combinations.
enum HitCode : int32_t {
    HitNone = 0,
    HitLeft = 1,
    HitRight = 2,
    HitTop = 4,
    HitBottom = 8,
    HitTopLeft = HitTop | HitLeft,
    HitTopRight = HitTop | HitRight,
    HitBottomLeft = HitBottom | HitLeft,
    HitBottomRight = HitBottom | HitRight,
    HitInside = 16,
};

inline constexpr int32_t kHitEdgeMask = HitLeft | HitRight | HitTop | HitBottom;
inline constexpr int32_t kNoKeyboardHandle = -1;

struct SelectionState {
    PixelRect selection;       // all zero while nothing is selected
    PixelRect hoverWindow;     // window under the cursor, clipped; all zero when none
    PixelRect pressSelection;  // restored when the drag is taken away
    PixelPoint cursor;
    PixelPoint pressPoint;
    bool dragging = false;
    bool moved = false;  // the pointer has left the system drag rectangle since the press
    bool ignoreCaptureLoss = false;
    bool doubleClick = false;
    HitCode pressHit = HitNone;
    int32_t keyboardHandle = kNoKeyboardHandle;  // 0..7 clockwise from top-left
    int32_t pressedButton = 0;                   // 1-based toolbar button, 0 none
    bool clickPending = false;
    bool clickHadSelection = false;
    uint32_t clickTime = 0;  // message time of the click's release, ms
    PixelPoint clickPoint;
    bool fixedDefinition = false;
    // The file name's word of the task ("region", or "window"/"last" where
    // those requests fell back to the overlay), and the rectangle a pick (a
    // window by Space, a monitor by double-click) gave its own word to.
    std::wstring taskMode;
    PixelRect pickedRect;
    bool busy = false;
    bool overlayClosing = false;
    bool keyPanel = false;    // F1 shows the list of keys over the picture
    std::wstring colourNote;  // "已复制 #…" beside the pointer for a moment; empty when none
};

}  // namespace fw
