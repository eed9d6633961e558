#include "editor/editor_painting.h"

#include "app/unique_handle.h"
#include "editor/editor_geometry.h"
#include "editor/editor_state.h"

namespace fw {
namespace {

void PaintDragPreview(const EditorState& editor, HDC dc, const RECT& rect) {
    const Image& image = *editor.document->current;
    const Annotation& pending = editor.pending;
    const POINT start = ImageToClient(rect, image.width, image.height, {pending.x0, pending.y0});
    const POINT end = ImageToClient(rect, image.width, image.height, {pending.x1, pending.y1});
    UniqueGdiObject pen(CreatePen(PS_DOT, 1, RGB(0, 120, 215)));
    if (!pen) return;
    ScopedSelect selectedPen(dc, pen.get());
    ScopedSelect selectedBrush(dc, GetStockObject(NULL_BRUSH));
    if (pending.tool == ToolArrow) {
        MoveToEx(dc, start.x, start.y, nullptr);
        LineTo(dc, end.x, end.y);
    } else {
        Rectangle(dc, start.x, start.y, end.x, end.y);
    }
}

}  // namespace

void PaintEditor(EditorState& editor, HDC dc, const RECT& client, int dpi) {
    HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
    if (!editor.document) {
        FillRect(dc, &client, background);
        return;
    }
    const ImagePtr& picture = editor.document->current;
    const RECT rect = EditorImageRect(client, picture->width, picture->height, dpi);
    // The picture covers its own rectangle, so only the margins are filled:
    // a repaint per pointer move then never flashes the background.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    FillRect(dc, &client, background);
    RestoreDC(dc, saved);
    editor.view.Draw(dc, picture, rect);
    if (editor.dragging) PaintDragPreview(editor, dc, rect);
}

}  // namespace fw
