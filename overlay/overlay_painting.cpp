/*
 * Paints one monitor's overlay with GDI, back to front: the dimmed picture, the bright selection
 * with its frame, then the text boxes, with the key panel and the colour note on top. PaintOverlay
 * puts the font, transparent background and text colour on the DC once, and the text helpers rely
 * on that state instead of setting it up themselves. Positions stay in virtual-screen pixels until
 * the Canvas origin is subtracted, so the same layout results serve every monitor's window. The
 * application state is only read here.
 */
#include "overlay/overlay_painting.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/unique_handle.h"
#include "capture/coordinate_text.h"
#include "overlay/overlay_keys.h"
#include "overlay/overlay_layout.h"
#include "overlay/overlay_toolbar.h"
#include "overlay/selection_geometry.h"
#include "ui/dpi_math.h"

namespace fw {
namespace {

constexpr COLORREF kFrameColour = RGB(48, 194, 255);
constexpr COLORREF kKeyboardHandleColour = RGB(255, 187, 64);
constexpr COLORREF kHoverColour = RGB(255, 187, 64);
constexpr COLORREF kTextColour = RGB(244, 247, 250);
constexpr COLORREF kBoxColour = RGB(27, 34, 43);
constexpr COLORREF kFirstButtonColour = RGB(0, 105, 161);
constexpr COLORREF kCrossHairColour = RGB(255, 70, 70);
constexpr COLORREF kKeyColour = RGB(120, 200, 255);

// Everything is drawn at virtual-screen positions shifted to the window.
struct Canvas {
    HDC dc;
    int32_t originX;
    int32_t originY;
    // On a monitor whose left edge is at -1920, a box with left -1900 lands at window x 20.
    // Results outside the window are harmless, as GDI clips them.
    RECT Local(const PixelRect& r) const {
        return {r.left - originX, r.top - originY, r.right - originX, r.bottom - originY};
    }
};

void FillBox(const Canvas& canvas, const PixelRect& box, COLORREF colour) {
    UniqueGdiObject brush(CreateSolidBrush(colour));
    const RECT r = canvas.Local(box);
    // FillRect leaves out the right and bottom edges, which matches PixelRect: a box from 10 to 20
    // fills ten columns, 10 to 19.
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(brush.get()));
}

void OutlineBox(const Canvas& canvas, const PixelRect& box, COLORREF colour, int width) {
    UniqueGdiObject pen(CreatePen(PS_SOLID, width, colour));
    // Declared after the pen, so it goes out of scope first. GDI cannot delete a pen that is still
    // selected into a DC.
    ScopedSelect usePen(canvas.dc, pen.get());
    // Rectangle fills its inside with the current brush; the null brush keeps the picture within
    // the outline visible.
    ScopedSelect noFill(canvas.dc, GetStockObject(NULL_BRUSH));
    const RECT r = canvas.Local(box);
    Rectangle(canvas.dc, r.left, r.top, r.right, r.bottom);
}

void LabelledBox(const Canvas& canvas, const PixelRect& box, COLORREF background, const std::wstring& text,
                 int32_t indent) {
    // Font, text colour and background mode come from the DC, so they must be set before this is
    // called. The indent moves only the left edge of the text, and text too long for the rest ends
    // in an ellipsis.
    FillBox(canvas, box, background);
    RECT r = canvas.Local(box);
    r.left += indent;
    DrawTextW(canvas.dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// Right and bottom are exclusive, so a pixel on the border between two adjoining monitors belongs
// to just one of them.
bool Contains(const PixelRect& r, PixelPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void PaintSelection(const Canvas& canvas, const SelectionState& state, int32_t dpi) {
    OutlineBox(canvas, state.selection, kFrameColour, 2);
    const int32_t hs = SelectionHandleSize(dpi);
    for (int32_t handle = 0; handle < 8; ++handle) {
        const PixelPoint p = SelectionHandlePoint(state.selection, handle);
        // The extra 1 makes up for the exclusive right and bottom edges: with hs = 4 the square
        // runs from p - 4 up to p + 5, nine pixels with p in the middle.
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

const wchar_t* HintText(const App& app) {
    // The order decides when more than one flag is set: defining a fixed region comes before
    // scrolling, and scrolling before recording.
    if (app.selectionState.fixedDefinition) return L"定义固定区域 · Enter 确认 · N 输入坐标 · Esc 取消 · F1 键位";
    if (app.scroll.startOnConfirm) return L"滚动截图：框选要滚动的区域 · Enter 开始 · Esc 取消 · F1 键位";
    if (app.record.startOnConfirm) return L"录制 GIF：框选要录制的区域 · Enter 开始 · Esc 取消 · F1 键位";
    return L"拖动框选 · 双击全屏 · Space 选窗口 · Enter 保存 · Ctrl+S 另存为 · Esc 取消 · F1 键位";
}

void PaintMagnifier(const Canvas& canvas, const MonitorCapture& capture, const OverlayMetrics& k, PixelPoint panel,
                    PixelPoint cursor) {
    const PixelRect& m = capture.captured;
    const MagnifierView view = MagnifierSource(m, cursor, k.zoom);
    const int32_t sw = view.source.right - view.source.left;
    const int32_t sh = view.source.bottom - view.source.top;
    const int32_t top = panel.y + k.lineHeight;
    // COLORONCOLOR repeats source pixels without blending them, so each one shows as a plain
    // square of zoom by zoom pixels.
    SetStretchBltMode(canvas.dc, COLORONCOLOR);
    // The source square is already relative to the monitor, as the surface's own DC is, so only
    // the destination has the window origin taken off.
    StretchBlt(canvas.dc, panel.x - canvas.originX, top - canvas.originY, sw * k.zoom, sh * k.zoom,
               capture.surface->dc(), view.source.left, view.source.top, sw, sh, SRCCOPY);
    {
        UniqueGdiObject pen(CreatePen(PS_SOLID, 1, kCrossHairColour));
        ScopedSelect usePen(canvas.dc, pen.get());
        // Half a zoom step moves the line from the pixel's enlarged corner to its middle: with
        // zoom 10 and cross.x 60 it is drawn 65 pixels right of the panel's edge.
        const int32_t x = panel.x + view.cross.x + k.zoom / 2 - canvas.originX;
        const int32_t y = top + view.cross.y + k.zoom / 2 - canvas.originY;
        MoveToEx(canvas.dc, x, top - canvas.originY, nullptr);
        // LineTo does not draw its end point, so a line to top + 130 stops on the magnifier's last
        // row, 129.
        LineTo(canvas.dc, x, top + k.MagnifierSize() - canvas.originY);
        MoveToEx(canvas.dc, panel.x - canvas.originX, y, nullptr);
        LineTo(canvas.dc, panel.x + k.MagnifierSize() - canvas.originX, y);
    }
    // One pixel just outside the enlarged square, dark over light content and light
    // over dark, so that it never melts into what it shows.
    const bool dark = MagnifierBorderDark(capture.surface->bits(), capture.surface->width() * 4, view.source);
    OutlineBox(canvas, {panel.x - 1, top - 1, panel.x + sw * k.zoom + 1, top + sh * k.zoom + 1},
               dark ? RGB(0, 0, 0) : RGB(255, 255, 255), 1);
}

void PaintPanel(const App& app, const Canvas& canvas, const MonitorCapture& capture, const OverlayMetrics& k,
                int32_t dpi) {
    const SelectionState& state = app.selectionState;
    const PixelRect& m = capture.captured;
    LabelledBox(canvas, HintBarRect(m, dpi, state.selection, state.cursor), kBoxColour, HintText(app), k.textIndent);

    const PixelPoint panel = InfoPanelOrigin(m, state.cursor, dpi);
    LabelledBox(canvas, {panel.x, panel.y, panel.x + k.panelWidth, panel.y + k.lineHeight}, kBoxColour,
                StatusText(app), k.textIndent);
    // The colour line goes with the magnifier: without it the panel is just the status line.
    if (!MagnifierShown(state)) return;
    // The caller has checked that the cursor is on this monitor, which keeps both differences
    // inside the surface. At 10 right and 2 down on a surface 1920 wide, the offset is (2 * 1920 +
    // 10) * 4 = 15400 bytes.
    const uint8_t* pixel = capture.surface->bits() +
                           (size_t(state.cursor.y - m.top) * size_t(capture.surface->width()) +
                            size_t(state.cursor.x - m.left)) * 4;
    // The colour line sits below the status line and the magnifier: at 96 DPI that is 28 + 130 =
    // 158 pixels under the panel's top.
    const int32_t colourTop = panel.y + k.lineHeight + k.MagnifierSize();
    // The pixel bytes are in blue, green, red order, so they are passed on in reverse.
    LabelledBox(canvas, {panel.x, colourTop, panel.x + k.panelWidth, colourTop + k.lineHeight}, kBoxColour,
                ColourLineText(pixel[2], pixel[1], pixel[0]), k.textIndent);
    // Last, so that its frame lies over the edges of the lines above and below.
    PaintMagnifier(canvas, capture, k, panel, state.cursor);
}

void PaintToolbar(const App& app, const Canvas& canvas) {
    const SelectionState& state = app.selectionState;
    // This runs for each window while something is selected, whichever monitor holds the cursor.
    // The bar is placed in virtual-screen pixels, so windows of other monitors clip it away.
    const OverlayToolbar bar = OverlayToolbarLayout(state.selection, app.snapshot, state.fixedDefinition);
    // The text indent follows the button width instead of this window's DPI: a width of 72 gives
    // 8, and 108 gives 12.
    const int32_t indent = bar.buttonWidth * 8 / 72;
    int32_t index = 0;
    for (const ToolbarButton& button : ToolbarButtons(state.fixedDefinition)) {
        const int32_t left = bar.rect.left + bar.buttonWidth * index;
        LabelledBox(canvas, {left, bar.rect.top, left + bar.buttonWidth - 1, bar.rect.bottom},
                    index == 0 ? kFirstButtonColour : kBoxColour, button.label, indent);
        ++index;
    }
}

// The overlay's keys over the middle of the monitor. Only the window shows
// it: results are made from the frozen picture, never from the window.
void PaintKeyPanel(const Canvas& canvas, const PixelRect& m, int32_t dpi) {
    const auto lines = OverlayKeyHelp();
    // One more row than there are help lines, because row 0 holds the title.
    const int32_t rows = static_cast<int32_t>(lines.size()) + 1;
    const PixelRect box = KeyPanelRect(m, dpi, rows);
    FillBox(canvas, box, kBoxColour);
    OutlineBox(canvas, box, kFrameColour, 1);
    const int32_t pad = ScaleOverlayValue(12, dpi);
    const int32_t row = ScaleOverlayValue(24, dpi);
    const int32_t keyColumn = KeyPanelKeyColumn(dpi);
    const auto line = [&](int32_t index, int32_t left, int32_t right, const wchar_t* text) {
        RECT r = canvas.Local({left, box.top + pad + row * index, right, box.top + pad + row * (index + 1)});
        DrawTextW(canvas.dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    };
    line(0, box.left + pad, box.right - pad, L"键位（F1 或 ? 关闭）");
    int32_t index = 1;
    for (const OverlayKeyHelpLine& help : lines) {
        SetTextColor(canvas.dc, kKeyColour);
        line(index, box.left + pad, box.left + keyColumn, help.keys);
        // Set back after each key name, which also leaves the DC with the normal text colour for
        // the colour note drawn after this panel.
        SetTextColor(canvas.dc, kTextColour);
        line(index, box.left + keyColumn, box.right - pad, help.action);
        ++index;
    }
}

// The overlay's text in the monitor's own size: the program's font is made
// for the system DPI, which a second monitor need not share.
UniqueGdiObject MonitorFont(int32_t dpi) {
    return UniqueGdiObject(CreateFontW(UiFontHeight(dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
}

}  // namespace

std::wstring ColourLineText(int red, int green, int blue) {
    wchar_t text[64];
    // For 255, 128, 0 the text is "#FF8000 · RGB(255,128,0)". With channels up to 255 it takes at
    // most 26 characters, well within the buffer.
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
    // A selection may span monitors, so each window brightens just its own share: a selection from
    // 1800 to 2000 on a monitor starting at 1920 gives 1920 to 2000.
    const PixelRect bright{std::max(state.selection.left, m.left), std::max(state.selection.top, m.top),
                           std::min(state.selection.right, m.right), std::min(state.selection.bottom, m.bottom)};
    if (!bright.Empty()) {
        // Window, dimmed picture and surface share one origin, so source and destination offsets
        // are the same.
        BitBlt(dc, bright.left - m.left, bright.top - m.top, bright.right - bright.left, bright.bottom - bright.top,
               capture.surface->dc(), bright.left - m.left, bright.top - m.top, SRCCOPY);
    }
    if (!state.selection.Empty()) {
        PaintSelection(canvas, state, capture.monitor.dpi);
    } else if (!state.hoverWindow.Empty()) {
        OutlineBox(canvas, state.hoverWindow, kHoverColour, 2);
    }

    const int32_t dpi = capture.monitor.dpi;
    // Declared before the ScopedSelect below, so that a font made here outlives its selection into
    // the DC. It stays empty when the monitor has the system DPI and the program's font fits.
    UniqueGdiObject ownFont;
    if (dpi != app.systemDpi) ownFont = MonitorFont(dpi);
    ScopedSelect font(dc, ownFont ? ownFont.get() : app.uiFont.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColour);
    const OverlayMetrics k = OverlayMetricsFor(dpi);
    // Hint bar, panel, key panel and colour note appear on the cursor's monitor alone, while the
    // toolbar follows the selection.
    const bool cursorHere = Contains(m, state.cursor);
    if (cursorHere) PaintPanel(app, canvas, capture, k, dpi);
    if (!state.selection.Empty()) PaintToolbar(app, canvas);
    // Drawn after the toolbar so that the key panel covers it where they overlap; the colour note
    // then goes over both.
    if (cursorHere && state.keyPanel) PaintKeyPanel(canvas, m, dpi);
    if (cursorHere && !state.colourNote.empty()) {
        LabelledBox(canvas, ColourNoteRect(m, dpi, state.cursor), kFirstButtonColour, state.colourNote, k.textIndent);
    }
}

}  // namespace fw
