#include "editor/editor_painting.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/unique_handle.h"
#include "editor/annotation_rendering.h"
#include "editor/editor_geometry.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/handle_painting.h"
#include "editor/mark_editing.h"
#include "editor/mark_geometry.h"

namespace fw {
namespace {


// A pen width in picture pixels as the picture is shown, at least one pixel.
int ShownWidth(int32_t width, const RECT& rect, int32_t imageWidth) {
    return std::max(1, MulDiv(width, rect.right - rect.left, imageWidth));
}

void PaintStrokePreview(const Annotation& pending, HDC dc, const RECT& rect, const Image& image) {
    std::vector<POINT> shown;
    shown.reserve(pending.points.size());
    for (const POINT& p : pending.points) shown.push_back(ImageToClient(rect, image.width, image.height, p));
    if (shown.size() < 2) return;
    const int32_t width = pending.tool == ToolHighlighter ? HighlighterWidth(pending.width) : pending.width;
    LOGBRUSH brush = {BS_SOLID, pending.color, 0};
    UniqueGdiObject pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                     ShownWidth(width, rect, image.width), &brush, 0, nullptr));
    if (!pen) return;
    ScopedSelect selectedPen(dc, pen.get());
    Polyline(dc, shown.data(), static_cast<int>(shown.size()));
}

// A mark drawn over a picture on the screen, as it will be drawn into it:
// only the part of the picture the mark covers is drawn again, so this
// costs what the mark costs.
void PaintMarkOver(HDC dc, const RECT& rect, const Image& under, const Annotation& mark) {
    RECT box = AnnotationBounds(mark);
    box.left = std::max<LONG>(box.left, 0);
    box.top = std::max<LONG>(box.top, 0);
    box.right = std::min<LONG>(box.right, under.width);
    box.bottom = std::min<LONG>(box.bottom, under.height);
    if (box.left >= box.right || box.top >= box.bottom) return;
    const int32_t width = box.right - box.left;
    const int32_t height = box.bottom - box.top;
    ImagePtr crop = CreateImage(width, height);
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(crop->Row(y), under.Row(box.top + y) + size_t(box.left) * 4, size_t(width) * 4);
    }
    const PlacedMark local = {1, MovedAnnotation(mark, -box.left, -box.top)};
    const ImagePtr drawn = RenderMarks(*crop, {local});
    const POINT topLeft = ImageToClient(rect, under.width, under.height, {box.left, box.top});
    const POINT bottomRight = ImageToClient(rect, under.width, under.height, {box.right, box.bottom});
    StretchImage(dc, *drawn, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void PaintDragPreview(const EditorState& editor, HDC dc, const RECT& rect) {
    const Image& image = *editor.document->current;
    const Annotation& pending = editor.pending;
    if (pending.tool == ToolHighlighter) {
        // The pixels under the stroke as they will be: multiplied, not covered.
        if (pending.points.size() < 2) return;
        try {
            PaintMarkOver(dc, rect, image, pending);
        } catch (...) {
            PaintStrokePreview(pending, dc, rect, image);  // without room, at least the path
        }
        return;
    }
    if (pending.tool == ToolPen) {
        PaintStrokePreview(pending, dc, rect, image);
        return;
    }
    const POINT start = ImageToClient(rect, image.width, image.height, {pending.x0, pending.y0});
    const POINT end = ImageToClient(rect, image.width, image.height, {pending.x1, pending.y1});
    UniqueGdiObject pen(CreatePen(PS_DOT, 1, kEditorOutlineColor));
    if (!pen) return;
    ScopedSelect selectedPen(dc, pen.get());
    ScopedSelect selectedBrush(dc, GetStockObject(NULL_BRUSH));
    if (pending.tool == ToolArrow || pending.tool == ToolLine) {
        MoveToEx(dc, start.x, start.y, nullptr);
        LineTo(dc, end.x, end.y);
    } else if (pending.tool == ToolEllipse) {
        Ellipse(dc, start.x, start.y, end.x, end.y);
    } else {
        Rectangle(dc, start.x, start.y, end.x, end.y);
    }
}

// The box a mark covers on the shown picture.
RECT ShownBounds(const Annotation& mark, const RECT& rect, const Image& image) {
    const RECT bounds = AnnotationBounds(mark);
    const POINT topLeft = ImageToClient(rect, image.width, image.height, {bounds.left, bounds.top});
    const POINT bottomRight = ImageToClient(rect, image.width, image.height, {bounds.right, bounds.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The selection's dashed frame, on the screen only, and on the picture only:
// around a mark at the picture's edge it never paints into the margin.
void PaintSelectionFrame(HDC dc, const RECT& picture, const RECT& frame) {
    PaintDashedFrame(dc, picture, {frame.left - 2, frame.top - 2, frame.right + 2, frame.bottom + 2});
}

// The moving mark over the picture without it.
void PaintMovingMark(const EditorState& editor, HDC dc, const RECT& rect) {
    const Image& under = *editor.withoutMoving;
    const Annotation moved = MovedAnnotation(editor.moveMark, editor.moveOffset.x, editor.moveOffset.y);
    // Without room for the copy the frame alone shows where the mark goes.
    try {
        PaintMarkOver(dc, rect, under, moved);
    } catch (...) {
    }
    PaintSelectionFrame(dc, rect, ShownBounds(moved, rect, under));
}

// A mark whose handle is dragged, over the picture without it.
void PaintResizedMark(const EditorState& editor, HDC dc, const RECT& rect, int dpi) {
    const Image& under = *editor.editing.withoutMark;
    const Annotation& resized = editor.editing.resized;
    try {
        PaintResizedMarkOver(dc, rect, under, resized);
    } catch (...) {
        // Without room for the copy the frame alone shows the new size.
    }
    PaintSelectionFrame(dc, rect, ShownBounds(resized, rect, under));
    PaintHandles(dc, MarkHandles(resized), rect, under.width, under.height, rect, dpi);
}

// The part of a picture larger than its area that shows: only those pixels
// are stretched, sharp (nearest pixel) above 100 % so that single pixels
// can be seen, smoothed below.
void PaintVisiblePart(HDC dc, const Image& picture, const RECT& rect, const RECT& visible) {
    if (visible.left >= visible.right || visible.top >= visible.bottom) return;
    const int64_t shownWidth = rect.right - rect.left, shownHeight = rect.bottom - rect.top;
    auto firstPixel = [](int64_t offset, int64_t size, int64_t shown) { return offset * size / shown; };
    auto endPixel = [](int64_t offset, int64_t size, int64_t shown) {
        return std::min<int64_t>((offset * size + shown - 1) / shown + 1, size);
    };
    const int64_t x0 = firstPixel(visible.left - rect.left, picture.width, shownWidth);
    const int64_t x1 = endPixel(visible.right - rect.left, picture.width, shownWidth);
    const int64_t y0 = firstPixel(visible.top - rect.top, picture.height, shownHeight);
    const int64_t y1 = endPixel(visible.bottom - rect.top, picture.height, shownHeight);
    if (x0 >= x1 || y0 >= y1) return;
    try {
        ImagePtr part = CreateImage(static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0));
        for (int64_t y = y0; y < y1; ++y) {
            std::memcpy(part->Row(static_cast<int32_t>(y - y0)), picture.Row(static_cast<int32_t>(y)) + size_t(x0) * 4,
                        size_t(x1 - x0) * 4);
        }
        // Picture pixel i covers the shown pixels from ceil(i × shown / size).
        auto edge = [](int64_t start, int64_t pixel, int64_t size, int64_t shown) {
            return static_cast<LONG>(start + (pixel * shown + size - 1) / size);
        };
        const RECT target = {edge(rect.left, x0, picture.width, shownWidth), edge(rect.top, y0, picture.height, shownHeight),
                             edge(rect.left, x1, picture.width, shownWidth),
                             edge(rect.top, y1, picture.height, shownHeight)};
        const BITMAPINFO info = TopDownBitmapInfo(part->width, part->height);
        SetStretchBltMode(dc, shownWidth > picture.width ? COLORONCOLOR : HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0,
                      part->width, part->height, part->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    } catch (...) {
        // Without room for the part the area stays as it was painted last.
    }
}

const Annotation* SelectedMark(const EditorState& editor, std::vector<PlacedMark>& marks) {
    if (!editor.selected) return nullptr;
    marks = MarksInEffect(*editor.document);
    const PlacedMark* placed = FindMark(marks, editor.selected);
    return placed ? &placed->mark : nullptr;
}

}  // namespace

void PaintEditor(EditorState& editor, HDC dc, const RECT& client, int dpi) {
    HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
    if (!editor.document) {
        FillRect(dc, &client, background);
        return;
    }
    const bool moving = editor.moving && editor.withoutMoving;
    const bool resizing = editor.editing.resizing && editor.editing.withoutMark;
    const ImagePtr& picture = moving                     ? editor.withoutMoving
                              : resizing                 ? editor.editing.withoutMark
                              : editor.textInPlace.under ? editor.textInPlace.under
                                                         : editor.document->current;
    const RECT area = EditorImageArea(client, dpi);
    const RECT rect = ViewImageRect(area, picture->width, picture->height, editor.viewport);
    RECT visible;
    if (!IntersectRect(&visible, &rect, &area)) visible = {0, 0, 0, 0};
    // The picture covers what is visible of it, so only the rest is filled:
    // a repaint per pointer move then never flashes the background.
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
    FillRect(dc, &client, background);
    RestoreDC(dc, saved);
    saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    if (visible.left == rect.left && visible.top == rect.top && visible.right == rect.right &&
        visible.bottom == rect.bottom) {
        editor.view.Draw(dc, picture, rect);
    } else {
        PaintVisiblePart(dc, *picture, rect, visible);
    }
    if (moving) {
        PaintMovingMark(editor, dc, rect);
    } else if (resizing) {
        PaintResizedMark(editor, dc, rect, dpi);
    } else {
        if (editor.dragging) PaintDragPreview(editor, dc, rect);
        std::vector<PlacedMark> marks;
        if (const Annotation* selected = SelectedMark(editor, marks)) {
            PaintSelectionFrame(dc, rect, ShownBounds(*selected, rect, *picture));
            PaintHandles(dc, MarkHandles(*selected), rect, picture->width, picture->height, rect, dpi);
        }
    }
    PaintCrop(editor, dc, rect, visible, dpi);
    RestoreDC(dc, saved);
}

}  // namespace fw
