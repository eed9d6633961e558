#pragma once
// The crop tool: a box dragged on the picture stays shown (the rest dimmed,
// a frame, eight handles) until Enter or a double-click inside it cuts the
// picture down to it, or Esc drops it. Its handles resize it, a drag inside
// moves it, a drag outside draws it anew.
#include <windows.h>

#include <cstdint>

#include "editor/mark_handles.h"

namespace fw {

struct App;
struct EditorState;

struct CropState {
    bool pending = false;   // a box is shown and waits to be applied
    RECT box = {};          // picture pixels, right and bottom exclusive
    uint64_t revision = 0;  // the picture it was drawn on: any change of it drops the box
    // A drag in progress; the editor holds the capture.
    bool dragging = false;
    bool drawing = false;          // a new box from `from`
    MarkHandle handle = HandleNone;  // a handle dragged, or none: the box moved
    POINT from = {};               // picture pixel of the press
    RECT before = {};              // what Esc puts back
    bool pendingBefore = false;
};

// The box a drag spans between two picture pixels (right and bottom exclusive).
RECT CropDragBox(POINT from, POINT to);
// box moved by dx, dy as far as it stays on a width × height picture.
RECT MovedCropBox(const RECT& box, int32_t dx, int32_t dy, int32_t width, int32_t height);

// Whether a box is shown for the present picture.
bool CropShown(const EditorState& editor);
// A press with the crop tool at picture pixel p.
void PressCrop(App& app, HWND window, POINT p);
// Pointer moves and the release while a crop drag holds the capture; false
// when there is none.
bool FollowCrop(App& app, HWND window, POINT p);
bool FinishCrop(App& app, HWND window, POINT p);
// A double-click at picture pixel p: true when it applied the box.
bool CropDoubleClick(App& app, HWND window, POINT p);
// Enter: true when a shown box was applied, or while one is being drawn
// (Enter then does nothing).
bool ApplyShownCrop(App& app, HWND window);
// Esc: a drag puts the box back as it was; else a shown box goes. True when
// there was either.
bool CancelCrop(App& app, HWND window);
// The mouse capture went elsewhere: a drag puts the box back.
void DropCropDrag(App& app, HWND window);
// Another tool chosen: the box goes.
void CropToolChanged(App& app, HWND window, int tool);

// The shown box over the picture shown in rect: the rest of the picture
// dimmed, a frame and its handles, painted within clip.
void PaintCrop(const EditorState& editor, HDC dc, const RECT& rect, const RECT& clip, int dpi);

}  // namespace fw
