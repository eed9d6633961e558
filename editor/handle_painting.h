#pragma once
// The handles of a selected mark or the crop box on the screen: small
// squares of one screen size at every zoom, growing with the DPI only.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "capture/image.h"
#include "editor/annotation.h"
#include "editor/mark_handles.h"

namespace fw {

// Half the side of a handle's square beyond its centre pixel, in screen pixels.
int HandleHalfSize(int dpi);

// The pointer's shape over a handle: the arrows of the way it resizes.
LPCWSTR HandleCursorName(MarkHandle handle);

// The colour of everything the editor draws about the picture (outlines of
// marks being drawn, frames, handles).
inline constexpr COLORREF kEditorOutlineColor = RGB(0, 120, 215);

// A dashed frame on a white ground along frame's outside edge (right and
// bottom exclusive), painted within clip only.
void PaintDashedFrame(HDC dc, const RECT& clip, const RECT& frame);

// The handles of a picture of width × height shown in rect, cut at clip
// (the part of the picture that shows: presses beyond it start nothing).
void PaintHandles(HDC dc, const std::vector<HandlePoint>& handles, const RECT& rect, int32_t width, int32_t height,
                  const RECT& clip, int dpi);

// A mark whose handle is dragged, drawn as it will be over the picture
// without it (under, shown in rect): only a part of under around the mark
// is drawn again. The part grows in steps, so that a drag reuses the
// drawing surface of the last pointer move. Throws when there is no room.
void PaintResizedMarkOver(HDC dc, const RECT& rect, const Image& under, const Annotation& mark);

}  // namespace fw
