#pragma once
// How the selection follows the pointer and the keyboard: hit testing,
// drawing, moving and resizing with snapping, arrow-key nudges and the
// choice of the window under the cursor. Everything works on data so that
// layouts the test machine cannot produce (several monitors, high DPI,
// negative coordinates) are checked directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/display_snapshot.h"
#include "capture/pixel_rect.h"
#include "overlay/selection_state.h"

namespace fw {

// The mode word for the file name of the finished selection: a pick's word
// (current) only while the selection is still exactly what was picked, the
// task's own word once it became something else; current when the task has
// no word of its own (no overlay was opened).
std::wstring SelectionModeWord(const SelectionState& state, const std::wstring& current);

// The DPI of the first monitor containing the point, else of the first
// monitor; 96 when the snapshot has no monitors.
int32_t DpiAtPoint(const DisplaySnapshot& snapshot, int32_t x, int32_t y);

// How far from an edge a press still grabs it.
int32_t EdgeTolerance(int32_t dpi);

// How close a resized edge must come to a candidate to land on it.
int32_t SnapDistance(int32_t dpi);

// The point of handle 0..7, clockwise from the top-left corner; right and
// bottom as stored.
PixelPoint SelectionHandlePoint(const PixelRect& selection, int32_t handle);

// The edges the arrow keys move for handle 0..7; HitNone for any other value.
HitCode HandleEdges(int32_t handle);

// What the point grabs of the selection: an edge or corner within the
// tolerance of the monitor at the point, the inside, or nothing.
HitCode HitTestSelection(const PixelRect& selection, const DisplaySnapshot& snapshot, int32_t x,
                         int32_t y);

// Moves rect by (dx, dy) but no further than keeps it inside bounds; its
// size never changes. When rect does not fit, the right/bottom limit wins.
PixelRect MoveRectWithin(const PixelRect& rect, int32_t dx, int32_t dy, const PixelRect& bounds);

// Clips a window's bounds to the virtual bounds; all zero when nothing is left.
PixelRect ClipWindowToBounds(const PixelRect& window, const PixelRect& virtualBounds);

// Candidate window bounds in Z order from the topmost down, already limited
// to windows that qualify for capture. The topmost one containing the point,
// clipped to the virtual bounds; all zero when none contains it.
PixelRect PickWindowAt(const std::vector<PixelRect>& windowsTopDown, int32_t x, int32_t y,
                       const PixelRect& virtualBounds);

// The clipped bounds of the window under a point (all zero when none).
using WindowPicker = std::function<PixelRect(int32_t x, int32_t y)>;

struct DragContext {
    const DisplaySnapshot& snapshot;  // monitors and virtual bounds of the capture
    int32_t dragWidth = 4;            // system drag rectangle
    int32_t dragHeight = 4;
    bool snap = false;         // snapping switched on for this capture
    WindowPicker pickWindow;   // consulted only while snapping; may be empty
};

// One pointer move at (x, y) while the left button is held. Works from the
// press values in state, never from the previous move's result. Updates
// selection, moved, doubleClick, clickPending and, while snapping,
// hoverWindow. Does not touch cursor: the caller has stored it.
void UpdateSelectionDrag(SelectionState& state, const DragContext& context, int32_t x, int32_t y);

// An arrow key: moves the whole selection when no handle is active, else
// the active handle's edges, keeping at least one pixel and staying inside
// the virtual bounds. Does nothing while nothing is selected.
void NudgeSelection(SelectionState& state, const PixelRect& virtualBounds, int32_t dx, int32_t dy);

}  // namespace fw
