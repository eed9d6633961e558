#pragma once
// Changing a selected mark in place: its handles dragged to resize it, the
// choosers restyling it, the arrow keys nudging it; and the crop tool's box.
// EditorState keeps one of these.
#include <windows.h>

#include <cstdint>

#include "capture/image.h"
#include "editor/annotation.h"
#include "editor/crop_tool.h"
#include "editor/mark_handles.h"
#include "editor/mark_nudge.h"
#include "editor/mark_style.h"

namespace fw {

struct App;
struct EditorState;

struct MarkEditing {
    // A handle of the selected mark is dragged; the editor holds the capture.
    bool resizing = false;
    MarkHandle handle = HandleNone;
    Annotation original;    // the mark at the press
    Annotation resized;     // the mark as the pointer makes it
    ImagePtr withoutMark;   // the picture without the mark, drawn once at the press
    NudgeSeries nudges;
    CropState crop;
};

// The pick tolerance in picture pixels for the picture as window shows it:
// 4 screen pixels at 96 DPI, growing with the DPI as the handles do.
int32_t HandleTolerance(const App& app, HWND window);

// A press with the select tool at picture pixel p: true when it lies on a
// handle of the selected mark, which then follows the pointer.
bool PressSelectedHandle(App& app, HWND window, POINT p);
// Pointer moves and the release during a handle drag or a crop drag; false
// when neither is under way.
bool FollowMarkEditing(App& app, HWND window, POINT p);
bool FinishMarkEditing(App& app, HWND window, POINT p);
// Esc: puts a handle drag back, or what CancelCrop does. True when it had something to undo.
bool CancelMarkEditing(App& app, HWND window);
// The capture went elsewhere.
void DropMarkEditingDrag(App& app, HWND window);
// A handle or crop drag holds the pointer: the history waits for its release.
bool MarkEditingBusy(const EditorState& editor);

// A colour, width or font size chosen while a mark is selected: the mark
// takes it when it has that style (one history entry).
void RestyleSelectedMark(App& app, HWND window, MarkStyle style, uint32_t value);
// Whether the message loop should hand an arrow key to the editor: a mark is
// selected and nothing else holds the pointer.
bool WantsNudgeKey(const EditorState& editor, WPARAM key, bool ctrl);
// An arrow key: moves the selected mark; true when the key was a nudge.
bool NudgeSelectedMark(App& app, HWND window, WPARAM key);

// Over a handle of the selected mark (select tool) or of the crop box, or
// inside the box (crop tool): the pointer shows what a press would do.
// False when the default pointer stands.
bool SetEditingCursor(App& app, HWND window, int tool);

// Everything let go (the editor opens or closes).
void ResetMarkEditing(MarkEditing& editing);

}  // namespace fw
