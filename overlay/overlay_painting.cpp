#include "overlay/overlay_painting.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/unique_handle.h"
#include "capture/coordinate_text.h"
#include "overlay/overlay_layout.h"
#include "overlay/overlay_toolbar.h"
#include "overlay/selection_geometry.h"

namespace fw {
namespace {

constexpr COLORREF kFrameColour = RGB(48, 194, 255);
constexpr COLORREF kKeyboardHandleColour = RGB(255, 187, 64);
constexpr COLORREF kHoverColour = RGB(255, 187, 64);
constexpr COLORREF kTextColour = RGB(244, 247, 250);
constexpr COLORREF kBoxColour = RGB(27, 34, 43);
constexpr COLORREF kFirstButtonColour = RGB(0, 105, 161);
constexpr COLORREF kCrossHairColour = RGB(255, 70, 70);

// Everything is drawn at virtual-screen positions shifted to the window.
struct Canvas {
    HDC dc;
    int32_t originX;
    int32_t originY;
    RECT Local(const PixelRect& r) const {
        return {r.left - originX, r.top - originY, r.right - originX, r.bottom - originY};
    }
};

void FillBox(const Canvas& canvas, const PixelRect& box, COLORREF colour) {
    UniqueGdiObject brush(CreateSolidBrush(colour));
    const RECT r = canvas.Local(box);
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(brush.get()));
}

void OutlineBox(const Canvas& canvas, const PixelRect& box, COLORREF colour, int width) {
    UniqueGdiObject pen(CreatePen(PS_SOLID, width, colour));
    ScopedSelect usePen(canvas.dc, pen.get());
    ScopedSelect noFill(canvas.dc, GetStockObject(NULL_BRUSH));
    const RECT r = canvas.Local(box);
    Rectangle(canvas.dc, r.left, r.top, r.right, r.bottom);
}

void LabelledBox(const Canvas& canvas, const PixelRect& box, COLORREF background, const std::wstring& text) {
    FillBox(canvas, box, background);
    RECT r = canvas.Local(box);
    r.left += 8;
    DrawTextW(canvas.dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

bool Contains(const PixelRect& r, PixelPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void PaintSelection(const Canvas& canvas, const SelectionState& state, int32_t dpi) {
    OutlineBox(canvas, state.selection, kFrameColour, 2);
    const int32_t hs = SelectionHandleSize(dpi);
    for (int32_t handle = 0; handle < 8; ++handle) {
        const PixelPoint p = SelectionHandlePoint(state.selection, handle);
        FillBox(canvas, {p.x - hs, p.y - hs, p.x + hs + 1, p.y + hs + 1},
                handle == state.keyboardHandle ? kKeyboardHandleColour : kFrameColour);
    }
}

std::wstring StatusText(const App& app) {
    const SelectionState& state = app.selectionState;
    std::wstring text = !state.selection.Empty()
                            ? CoordinateText(state.selection)
                            : L"X=" + std::to_wstring(state.cursor.x) + L"  Y=" + std::to_wstring(state.cursor.y) +
                                  L" · 等待框选";
    if (app.taskConfig.Snap) text += L" · 吸附开";
    return text;
}

void PaintPanel(const App& app, const Canvas& canvas, const MonitorCapture& capture) {
    const SelectionState& state = app.selectionState;
    const PixelRect& m = capture.captured;
    LabelledBox(canvas, {m.left + 12, m.top + 12, m.right - 12, m.top + 46}, kBoxColour,
                state.fixedDefinition
                    ? L"定义固定区域 · Enter 确认 · N 输入坐标 · Esc 取消"
                    : app.scroll.startOnConfirm
                          ? L"滚动截图：框选要滚动的区域 · Enter 开始 · Esc 取消"
                    : app.record.startOnConfirm
                          ? L"录制 GIF：框选要录制的区域 · Enter 开始 · Esc 取消"
                          : L"拖动框选 · 双击全屏 · Space 选窗口 · Enter 保存 · Ctrl+S 另存为 · Esc 取消");

    const PixelPoint panel = InfoPanelOrigin(m, state.cursor);
    LabelledBox(canvas, {panel.x, panel.y, panel.x + 300, panel.y + 28}, kBoxColour, StatusText(app));

    const MagnifierView view = MagnifierSource(m, state.cursor);
    const int32_t sw = view.source.right - view.source.left;
    const int32_t sh = view.source.bottom - view.source.top;
    SetStretchBltMode(canvas.dc, COLORONCOLOR);
    StretchBlt(canvas.dc, panel.x - canvas.originX, panel.y + 28 - canvas.originY, sw * kMagnifierZoom,
               sh * kMagnifierZoom, capture.surface->dc(), view.source.left, view.source.top, sw, sh, SRCCOPY);
    {
        UniqueGdiObject pen(CreatePen(PS_SOLID, 1, kCrossHairColour));
        ScopedSelect usePen(canvas.dc, pen.get());
        const int32_t x = panel.x + view.cross.x + 5 - canvas.originX;
        const int32_t y = panel.y + 28 + view.cross.y + 5 - canvas.originY;
        MoveToEx(canvas.dc, x, panel.y + 28 - canvas.originY, nullptr);
        LineTo(canvas.dc, x, panel.y + 158 - canvas.originY);
        MoveToEx(canvas.dc, panel.x - canvas.originX, y, nullptr);
        LineTo(canvas.dc, panel.x + 130 - canvas.originX, y);
    }
    const uint8_t* pixel = capture.surface->bits() +
                           (size_t(state.cursor.y - m.top) * size_t(capture.surface->width()) +
                            size_t(state.cursor.x - m.left)) * 4;
    LabelledBox(canvas, {panel.x, panel.y + 158, panel.x + 300, panel.y + 186}, kBoxColour,
                ColourLineText(pixel[2], pixel[1], pixel[0]));
}

void PaintToolbar(const App& app, const Canvas& canvas) {
    const SelectionState& state = app.selectionState;
    const PixelRect bar = OverlayToolbarRect(state.selection, app.snapshot, state.fixedDefinition);
    int32_t index = 0;
    for (const ToolbarButton& button : ToolbarButtons(state.fixedDefinition)) {
        const int32_t left = bar.left + kToolbarButtonWidth * index;
        LabelledBox(canvas, {left, bar.top, left + kToolbarButtonWidth - 1, bar.bottom},
                    index == 0 ? kFirstButtonColour : kBoxColour, button.label);
        ++index;
    }
}

}  // namespace

std::wstring ColourLineText(int red, int green, int blue) {
    wchar_t text[64];
    swprintf(text, 64, L"#%02X%02X%02X · RGB(%u,%u,%u)", red, green, blue, red, green, blue);
    return text;
}

void PaintOverlay(const App& app, const OverlayWindowEntry& entry, HDC dc) {
    const MonitorCapture& capture = *entry.capture;
    const PixelRect& m = capture.captured;
    const SelectionState& state = app.selectionState;
    const Canvas canvas{dc, m.left, m.top};
    const int32_t width = m.right - m.left;
    const int32_t height = m.bottom - m.top;

    BitBlt(dc, 0, 0, width, height, capture.dimmed->dc(), 0, 0, SRCCOPY);
    const PixelRect bright{std::max(state.selection.left, m.left), std::max(state.selection.top, m.top),
                           std::min(state.selection.right, m.right), std::min(state.selection.bottom, m.bottom)};
    if (!bright.Empty()) {
        BitBlt(dc, bright.left - m.left, bright.top - m.top, bright.right - bright.left, bright.bottom - bright.top,
               capture.surface->dc(), bright.left - m.left, bright.top - m.top, SRCCOPY);
    }
    if (!state.selection.Empty()) {
        PaintSelection(canvas, state, capture.monitor.dpi);
    } else if (!state.hoverWindow.Empty()) {
        OutlineBox(canvas, state.hoverWindow, kHoverColour, 2);
    }

    ScopedSelect font(dc, app.uiFont.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColour);
    if (Contains(m, state.cursor)) PaintPanel(app, canvas, capture);
    if (!state.selection.Empty()) PaintToolbar(app, canvas);
}

}  // namespace fw
