/*
 * Turns annotations into pixels. The source's pixels go onto one shared surface, the marks are
 * drawn there in list order, bottom first, and the result is copied out with its alpha made
 * opaque. Some marks are drawn by GDI through the surface's DC and others straight on its bytes,
 * so GDI has to be flushed before the bytes are read or written. The target is written only after
 * the drawing has succeeded, and any exception on the way releases the surface. The box and bounds
 * functions here work out where a mark lies and must stay in step with the drawing.
 */
#include "editor/annotation_rendering.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <map>
#include <utility>
#include <string>
#include <stdexcept>

#include "capture/dib_surface.h"
#include "capture/pixel_ops.h"
#include "editor/blur_pixels.h"
#include "editor/mark_geometry.h"
#include "editor/stroke_raster.h"
#include "editor/text_lines.h"

namespace fw {
namespace {

// GDI may hold drawing calls back in a batch; until it is flushed, the surface's bytes can lack
// what was drawn last.
void FlushGdi() {
    if (!GdiFlush()) throw std::runtime_error("GdiFlush");
}

// Only the UI thread renders annotations.
DibSurface& RenderSurface() {
    // Kept from one render to the next so that its memory is used again; ReleaseRenderSurface
    // gives it up.
    static DibSurface surface;
    return surface;
}

// An inverted box counts as empty too; ClampedAnnotationBox gives one for a mark wholly off the
// picture.
bool BoxEmpty(const RECT& box) { return box.left >= box.right || box.top >= box.bottom; }

// Truncation toward zero, kept inside what GDI coordinates can hold.
LONG TruncateCoordinate(long double value) {
    // The clamp must come first: converting a floating value that the integer type cannot hold is
    // undefined.
    value = std::clamp(value, static_cast<long double>(INT_MIN), static_cast<long double>(INT_MAX));
    return static_cast<LONG>(value);
}

void DrawAnnotationText(HDC dc, const Annotation& a) {
    UniqueGdiObject font = CreateAnnotationFont(a.fontSize);
    if (!font) return;  // a missing font loses the text, not the whole picture
    // Declared after the font, so it is destroyed before it: GDI does not delete a font properly
    // while it is selected into a DC.
    ScopedSelect selected(dc, font.get());
    // With an opaque background GDI would fill the cells behind the letters with the background
    // colour.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, a.color);
    DrawTextLines(dc, a.x0, a.y0, a.text);
}

void DrawWithPen(HDC dc, const Annotation& a, const RECT& box) {
    // The same range as in AnnotationBounds; a wider pen here would draw outside the bounds
    // reported there.
    const int penWidth = std::clamp(a.width, 1, 12);
    UniqueGdiObject pen(CreatePen(PS_SOLID, penWidth, a.color));
    UniqueGdiObject brush(CreateSolidBrush(a.color));
    if (!pen || !brush) throw std::bad_alloc();
    ScopedSelect selectedPen(dc, pen.get());
    // Rectangle fills its inside with the selected brush, so an outline needs the null brush. The
    // arrow keeps the solid one, which fills its head.
    ScopedSelect selectedBrush(dc, a.tool == ToolRectangle ? GetStockObject(NULL_BRUSH) : brush.get());
    switch (a.tool) {
        case ToolRectangle: {
            // Its own box, not the part on the picture: an edge beyond the
            // picture is cut off rather than drawn anew at the picture's edge.
            const RECT own = AnnotationBox(a);
            if (!BoxEmpty(own)) Rectangle(dc, own.left, own.top, own.right, own.bottom);
            break;
        }
        case ToolSolid:
            // The box cut to the picture will do here: a filled box has no outline that could show
            // up at the cut.
            if (!BoxEmpty(box)) FillRect(dc, &box, static_cast<HBRUSH>(brush.get()));
            break;
        case ToolArrow: {
            MoveToEx(dc, a.x0, a.y0, nullptr);
            // LineTo leaves out its end point; the head, whose tip is at x1, y1, covers it.
            LineTo(dc, a.x1, a.y1);
            POINT head[3];
            if (ArrowHeadPolygon(a, head)) Polygon(dc, head, 3);
            break;
        }
        case ToolText: DrawAnnotationText(dc, a); break;
        default: break;
    }
}

void DrawEllipse(HDC dc, const Annotation& a) {
    const RECT box = AnnotationBox(a);  // as the rectangle: cut, never squeezed
    if (BoxEmpty(box)) return;
    UniqueGdiObject pen(CreatePen(PS_SOLID, std::clamp(a.width, 1, 12), a.color));
    if (!pen) throw std::bad_alloc();
    ScopedSelect selectedPen(dc, pen.get());
    ScopedSelect selectedBrush(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
}

// The result is never empty: without collected points the two end points make the stroke.
// AnnotationBounds relies on this when it reads stroke[0].
std::vector<POINT> StrokeOf(const Annotation& a) {
    if (!a.points.empty()) return a.points;
    return {POINT{a.x0, a.y0}, POINT{a.x1, a.y1}};
}

// The negative height asks for the character height; a positive one would be taken as the cell
// height, leading included.
UniqueGdiObject CreateStepFont(int32_t height) {
    return UniqueGdiObject(CreateFontW(-height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
}

void DrawStepMark(HDC dc, const Annotation& a) {
    RECT box = StepMarkBox(a);
    if (BoxEmpty(box)) return;
    UniqueGdiObject pen(CreatePen(PS_SOLID, 1, a.color));
    UniqueGdiObject brush(CreateSolidBrush(a.color));
    if (!pen || !brush) throw std::bad_alloc();
    {
        // The inner block ends the selections once the circle is drawn, before the number's font
        // is measured and selected.
        ScopedSelect selectedPen(dc, pen.get());
        ScopedSelect selectedBrush(dc, brush.get());
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
    }
    const std::wstring number = std::to_wstring(a.number);
    // The width of the circle's box serves as the diameter, so the number shrinks until it fits
    // inside.
    UniqueGdiObject font = CreateStepFont(StepNumberFontHeight(dc, number, box.right - box.left));
    if (!font) return;  // as with text: the circle stays, the number is lost
    ScopedSelect selectedFont(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, StepNumberColor(a.color));
    // DT_VCENTER works only together with DT_SINGLELINE. DT_NOCLIP lets a glyph reach over the
    // box's edge rather than be cut there.
    DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

// The highlighter's coverage is gathered first, so that a pixel the stroke
// crosses twice is blended once.
void DrawHighlighter(DibSurface& surface, const Annotation& a, int32_t width, int32_t height) {
    // The mask covers only the part of the stroke on the picture, so a stroke running far outside
    // costs no memory for what is not seen.
    const RECT bounds = AnnotationBounds(a);
    const RECT box = {std::max<LONG>(bounds.left, 0), std::max<LONG>(bounds.top, 0),
                      std::min<LONG>(bounds.right, width), std::min<LONG>(bounds.bottom, height)};
    if (BoxEmpty(box)) return;
    // One byte per pixel of the box, rows without padding: a box of 300 × 20 takes 6000 bytes.
    const size_t maskStride = size_t(box.right - box.left);
    const uint64_t bytes = uint64_t(maskStride) * uint64_t(box.bottom - box.top);
    // Compared in 64 bits, before the size is narrowed to 32 bits for the reservation.
    if (bytes > kPixelBudgetLimit) throw std::bad_alloc();
    BudgetReservation charge;
    // Charged before the mask is allocated, and held until the function ends, as the mask is.
    charge.reserve(static_cast<uint32_t>(bytes));
    std::vector<uint8_t> mask(static_cast<size_t>(bytes), 0);
    StrokeSpans(StrokeOf(a), HighlighterWidth(a.width), box, [&](LONG y, LONG left, LONG right) {
        uint8_t* row = mask.data() + size_t(y - box.top) * maskStride;
        // The span's right end is inclusive, hence the + 1: from 3 to 5 sets three bytes. Setting
        // a byte again changes nothing, so overlapping spans do no harm.
        std::fill(row + (left - box.left), row + (right - box.left) + 1, uint8_t(1));
    });
    MultiplyMaskedPixels(surface.bits(), surface.stride(), box, mask.data(), maskStride, a.color);
}

void DrawMark(DibSurface& surface, const Annotation& a, int32_t width, int32_t height) {
    // Only the mosaic, the blur and the solid box use this cut box; the other tools draw from the
    // annotation's own coordinates.
    const RECT box = ClampedAnnotationBox(a, width, height);
    switch (a.tool) {
        case ToolMosaic:
            // The mosaic reads the bytes, so earlier GDI drawing must be there.
            FlushGdi();
            // The grid starts at the mark's own corner, even when that is off the picture.
            // Starting at the cut box would shift the blocks of a mark that hangs over the left or
            // top edge.
            if (!BoxEmpty(box)) MosaicPixels(surface.bits(), surface.stride(), box, {AnnotationBox(a).left, AnnotationBox(a).top});
            break;
        case ToolBlur:
            // Like the mosaic, computed from what lies under it.
            FlushGdi();
            // For a blur the annotation's width sets the radius, not a pen.
            if (!BoxEmpty(box)) BlurPixels(surface.bits(), surface.stride(), box, BlurRadius(a.width));
            break;
        case ToolEllipse: DrawEllipse(surface.dc(), a); break;
        case ToolLine:
        case ToolPen:
            // Drawn on the bytes: earlier GDI drawing must be there first.
            FlushGdi();
            // Without collected points, as StrokeOf shows, this is a straight line from x0, y0 to
            // x1, y1.
            PaintStroke(surface.bits(), surface.stride(), width, height, StrokeOf(a), std::clamp(a.width, 1, 12),
                        a.color);
            break;
        case ToolHighlighter:
            FlushGdi();
            DrawHighlighter(surface, a, width, height);
            break;
        case ToolStep: DrawStepMark(surface.dc(), a); break;
        // Rectangle, solid box, arrow and text come here; DrawWithPen draws nothing for a tool it
        // does not know.
        default: DrawWithPen(surface.dc(), a, box); break;
    }
}

}  // namespace

// Puts the corners in order, so it does not matter in which direction the mark was drawn out.
RECT AnnotationBox(const Annotation& a) {
    return {std::min(a.x0, a.x1), std::min(a.y0, a.y1), std::max(a.x0, a.x1), std::max(a.y0, a.y1)};
}

// A mark wholly outside comes out inverted: x from 120 to 150 on a picture 100 wide gives left 120
// and right 100. Callers must test for an empty box before using it.
RECT ClampedAnnotationBox(const Annotation& a, int32_t width, int32_t height) {
    return {std::max(std::min(a.x0, a.x1), 0), std::max(std::min(a.y0, a.y1), 0),
            std::min(std::max(a.x0, a.x1), width), std::min(std::max(a.y0, a.y1), height)};
}

// The tip is the arrow's end, and the base is as wide as the head is long. From 0, 0 to 100, 0
// with width 4 the head is min(100, 12 + 8) = 20 long, so its corners are 100, 0 then 80, 10 and
// 80, -10.
bool ArrowHeadPolygon(const Annotation& a, POINT head[3]) {
    // Widened before subtracting, since the difference of two 32-bit coordinates can overflow.
    const long double dx = static_cast<long double>(a.x1) - a.x0;
    const long double dy = static_cast<long double>(a.y1) - a.y0;
    const long double length = std::sqrt(dx * dx + dy * dy);
    // An arrow without length has no direction, and the divisions below would be by zero.
    if (!(length > 0)) return false;
    // The nominal head shrinks to the arrow's length for short arrows.
    const long double headLength = std::min(length, 12 + 2 * static_cast<long double>(a.width));
    const long double ux = dx / length;
    const long double uy = dy / length;
    const long double baseX = a.x1 - headLength * ux;
    const long double baseY = a.y1 - headLength * uy;
    const long double half = headLength / 2;
    head[0] = {a.x1, a.y1};
    head[1] = {TruncateCoordinate(baseX - half * uy), TruncateCoordinate(baseY + half * ux)};
    head[2] = {TruncateCoordinate(baseX + half * uy), TruncateCoordinate(baseY - half * ux)};
    return true;
}

// Sizes outside 10 to 96 are pulled in: 4 gives -10 and 200 gives -96. Negative heights mean
// character height to CreateFontW.
int32_t AnnotationFontHeight(int32_t fontSize) { return -std::clamp(fontSize, 10, 96); }

// Drawing and AnnotationBounds both take the font from here, so text is measured with the font it
// is drawn in.
UniqueGdiObject CreateAnnotationFont(int32_t fontSize) {
    return UniqueGdiObject(CreateFontW(AnnotationFontHeight(fontSize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
}

namespace {

// The first grid line at or before value, for a grid of blocks from origin.
LONG GridStart(LONG value, LONG origin) {
    // In 64 bits, because the difference of two LONGs may not fit in one.
    const int64_t offset = int64_t(value) - origin;
    // Integer division rounds toward zero, which for a value before the origin would give the line
    // after it, so that case rounds the other way. Were blocks 8 wide, offset -1 would give block
    // -1 and offset -9 block -2.
    const int64_t blocks = offset >= 0 ? offset / kMosaicBlock : -((-offset + kMosaicBlock - 1) / kMosaicBlock);
    return static_cast<LONG>(origin + blocks * kMosaicBlock);
}

}  // namespace

// Blocks on the rim are cut at the box and averaged over their pixels inside it alone, so nothing
// outside the box is read or changed. The box must not be empty, or a block could hold no pixels
// and count, the divisor, would be 0. It must also lie within the bytes, as nothing here checks
// that.
void MosaicPixels(uint8_t* bits, size_t stride, const RECT& box, POINT grid) {
    for (LONG rowStart = GridStart(box.top, grid.y); rowStart < box.bottom; rowStart += kMosaicBlock) {
        const LONG top = std::max<LONG>(rowStart, box.top);
        const LONG bottom = std::min<LONG>(rowStart + kMosaicBlock, box.bottom);
        for (LONG columnStart = GridStart(box.left, grid.x); columnStart < box.right; columnStart += kMosaicBlock) {
            const LONG left = std::max<LONG>(columnStart, box.left);
            const LONG right = std::min<LONG>(columnStart + kMosaicBlock, box.right);
            uint64_t sum[3] = {0, 0, 0};
            for (LONG y = top; y < bottom; ++y) {
                const uint8_t* p = bits + size_t(y) * stride + size_t(left) * 4;
                for (LONG x = left; x < right; ++x, p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            const uint64_t count = uint64_t(bottom - top) * uint64_t(right - left);
            // Rounded down: two pixels of 10 and 11 average to 10.
            const uint8_t average[3] = {uint8_t(sum[0] / count), uint8_t(sum[1] / count), uint8_t(sum[2] / count)};
            for (LONG y = top; y < bottom; ++y) {
                uint8_t* p = bits + size_t(y) * stride + size_t(left) * 4;
                // Three bytes only; the fourth byte of the pixel stays as it was.
                for (LONG x = left; x < right; ++x, p += 4) std::memcpy(p, average, 3);
            }
        }
    }
}

// The box a mark's pixels lie in, right and bottom exclusive. It is not cut at the picture, so it
// can have negative coordinates. CropPicture's check of which marks a crop cuts through depends on
// it, so a tool that comes to draw further out needs its bounds widened here as well.
RECT AnnotationBounds(const Annotation& a) {
    const LONG pen = std::clamp(a.width, 1, 12);
    auto grown = [](RECT box, LONG by) { return RECT{box.left - by, box.top - by, box.right + by, box.bottom + by}; };
    auto spanned = [&] {
        return RECT{std::min(a.x0, a.x1), std::min(a.y0, a.y1), std::max(a.x0, a.x1), std::max(a.y0, a.y1)};
    };
    switch (a.tool) {
        case ToolSolid:
        case ToolBlur:
        // These work strictly inside their box, with no outline to add.
        case ToolMosaic: return spanned();
        case ToolRectangle:
        // Half the pen lies outside the outline; the extra pixel makes up for the halving rounding
        // down. A pen of 5 grows the box by 3.
        case ToolEllipse: return grown(spanned(), pen / 2 + 1);
        case ToolStep: return StepMarkBox(a);
        case ToolText: {
            // A memory DC made only for measuring. If it or the font cannot be had, the size stays
            // 0 and the bounds are empty.
            UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
            UniqueGdiObject font = CreateAnnotationFont(a.fontSize);
            SIZE size = {0, 0};
            if (dc && font) {
                ScopedSelect selected(dc.get(), font.get());
                size = TextBlockSize(dc.get(), a.text);
            }
            return {a.x0, a.y0, a.x0 + size.cx, a.y0 + size.cy};
        }
        case ToolArrow: {
            // This covers the shaft only. The head can stand out further: at width 4 it reaches 10
            // to either side of the line, while this adds 3.
            RECT box = grown(spanned(), pen / 2 + 1);
            POINT head[3];
            if (ArrowHeadPolygon(a, head)) {
                const LONG reach = pen / 2 + 1;  // the head's outline is drawn with the pen
                for (const POINT& p : head) {
                    // The + 1 on the right and bottom is there because those edges are exclusive.
                    box = {std::min(box.left, p.x - reach), std::min(box.top, p.y - reach),
                           std::max(box.right, p.x + reach + 1), std::max(box.bottom, p.y + reach + 1)};
                }
            }
            return box;
        }
        default: {
            const std::vector<POINT> stroke = StrokeOf(a);
            RECT box = {stroke[0].x, stroke[0].y, stroke[0].x, stroke[0].y};
            for (const POINT& p : stroke) {
                box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                       std::max(box.bottom, p.y)};
            }
            // The highlighter's stroke is as wide as HighlighterWidth says, the same value
            // DrawHighlighter draws with; the line and the pen use the clamped width.
            const LONG width = a.tool == ToolHighlighter ? HighlighterWidth(a.width) : pen;
            // Even a stroke of a single point gets a box that is not empty: at x 10 with a pen of
            // 1 it runs from 9 to 11.
            return grown(box, width / 2 + 1);
        }
    }
}

namespace {

// What the text covers: its advance, or more where the first glyph reaches
// left of its start or the last beyond its advance, as bold glyphs may.
LONG TextInkWidth(HDC dc, const std::wstring& text) {
    SIZE size = {0, 0};
    // Empty text and a failed measurement both give 0, which the search for a font height takes as
    // fitting.
    if (text.empty() || !GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size)) return 0;
    ABC first = {}, last = {};
    if (!GetCharABCWidthsW(dc, text.front(), text.front(), &first) ||
        !GetCharABCWidthsW(dc, text.back(), text.back(), &last)) {
        return size.cx;
    }
    // A negative A or C is the part of a glyph outside its advance. An advance of 20 with A = -1
    // and C = -2 gives 23.
    return size.cx + std::max(0, -first.abcA) + std::max(0, -last.abcC);
}

int32_t MeasureStepNumberFontHeight(HDC dc, const std::wstring& text, int32_t diameter) {
    // Starts at 0.6 of the diameter and goes down a step at a time until the number fits. For a
    // diameter of 30 it starts at 18 and stops once the ink is at most 24 wide.
    int32_t height = diameter * 6 / 10;
    for (; height > 1; --height) {
        UniqueGdiObject font = CreateStepFont(height);
        // Without a font there is nothing to measure, so the height reached so far is returned.
        if (!font) break;
        ScopedSelect selected(dc, font.get());
        if (int64_t(TextInkWidth(dc, text)) * 5 <= int64_t(diameter) * 4) break;  // at most 0.8 × D wide
    }
    // A diameter of 1 starts at height 0, and a font height of 0 would mean GDI's default size.
    return std::max(height, 1);
}

}  // namespace

int32_t StepNumberFontHeight(HDC dc, const std::wstring& text, int32_t diameter) {
    // Fonts are slow to make and measure; the same number at the same size
    // always comes out the same, and only the UI thread renders.
    static std::map<std::pair<std::wstring, int32_t>, int32_t> known;
    const auto key = std::make_pair(text, diameter);
    if (const auto found = known.find(key); found != known.end()) return found->second;
    const int32_t height = MeasureStepNumberFontHeight(dc, text, diameter);
    // Bounds the memory: once full, the map still answers for what it holds, and other numbers are
    // measured on each call.
    if (known.size() < 4096) known.emplace(key, height);
    return height;
}

void MultiplyMaskedPixels(uint8_t* bits, size_t stride, const RECT& box, const uint8_t* mask, size_t maskStride,
                          COLORREF color) {
    // floor(p × c / 255) for every p, per channel in the picture's order.
    uint8_t table[3][256];
    // Blue first, as the bytes lie in the picture. White takes on the colour itself and black
    // stays black, so dark text remains readable under the stroke; a pixel value of 200 under a
    // channel of 128 becomes 100.
    const uint32_t channel[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    for (int c = 0; c < 3; ++c) {
        for (uint32_t p = 0; p < 256; ++p) table[c][p] = static_cast<uint8_t>(p * channel[c] / 255);
    }
    for (LONG y = box.top; y < box.bottom; ++y) {
        // The mask counts from the box's corner, the picture's bytes from the picture's own, so
        // the two are indexed differently.
        const uint8_t* maskRow = mask + size_t(y - box.top) * maskStride;
        uint8_t* row = bits + size_t(y) * stride;
        const LONG width = box.right - box.left;
        for (LONG i = 0; i < width; ++i) {
            if (!maskRow[i]) continue;
            uint8_t* p = row + size_t(box.left + i) * 4;
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
        }
    }
}

namespace {

// Draws the marks onto a copy of box of image's pixels in the top left of
// the render surface. A surface larger than the box is used as it is: the
// marks are cut at the box's size by the drawing itself, and fresh memory
// for a new surface costs more than the drawing.
void DrawPartOnSurface(DibSurface& surface, const Image& image, const RECT& box,
                       const std::vector<const Annotation*>& marks) {
    const int32_t width = box.right - box.left;
    const int32_t height = box.bottom - box.top;
    // The surface is made anew only when it is too small or has no DC. What lies beyond the box on
    // a larger one is left from earlier renders and must not be read.
    if (surface.width() < width || surface.height() < height || !surface.dc()) surface.create(width, height);
    const size_t rowBytes = size_t(width) * 4;
    if (surface.stride() == image.Stride() && box.left == 0) {
        std::memcpy(surface.bits(), image.Row(box.top), rowBytes * size_t(height));
    } else {
        for (int32_t y = 0; y < height; ++y) {
            std::memcpy(surface.bits() + size_t(y) * surface.stride(), image.Row(box.top + y) + size_t(box.left) * 4,
                        rowBytes);
        }
    }
    // The order matters for more than overlap: the mosaic, the blur and the highlighter work on
    // what the marks before them have drawn.
    for (const Annotation* a : marks) DrawMark(surface, *a, width, height);
    // CopyFromSurface reads the bytes next, so the last GDI marks must have arrived.
    FlushGdi();
}

void DrawOnSurface(DibSurface& surface, const Image& image, const std::vector<const Annotation*>& marks) {
    DrawPartOnSurface(surface, image, {0, 0, image.width, image.height}, marks);
}

// The drawn picture of width × height out of the surface's top left into pixels.
void CopyFromSurface(const DibSurface& surface, int32_t width, int32_t height, uint8_t* pixels) {
    const size_t rowBytes = size_t(width) * 4;
    // Rows lie without gaps only when the surface is exactly as wide as the picture; a wider,
    // reused one is copied row by row.
    if (surface.stride() == rowBytes) {
        std::memcpy(pixels, surface.bits(), rowBytes * size_t(height));
    } else {
        for (int32_t y = 0; y < height; ++y) {
            std::memcpy(pixels + size_t(y) * rowBytes, surface.bits() + size_t(y) * surface.stride(), rowBytes);
        }
    }
    // GDI drawing does not keep the alpha byte and can leave it 0, which would make the drawn
    // pixels transparent.
    ForceOpaque(pixels, size_t(width) * size_t(height));
}

// The pointers lead into list, which must outlive them and stay unchanged meanwhile. An n beyond
// the end means the whole list.
std::vector<const Annotation*> FirstOf(const std::vector<Annotation>& list, size_t n) {
    std::vector<const Annotation*> marks;
    n = std::min(n, list.size());
    marks.reserve(n);
    for (size_t i = 0; i < n; ++i) marks.push_back(&list[i]);
    return marks;
}

std::vector<const Annotation*> MarksOf(const std::vector<PlacedMark>& placed) {
    std::vector<const Annotation*> marks;
    marks.reserve(placed.size());
    for (const PlacedMark& p : placed) marks.push_back(&p.mark);
    return marks;
}

// Every failure releases the surface, so that nothing stays charged.
template <class Work>
auto OnRenderSurface(Work work) {
    try {
        // Work may return a picture or nothing; returning the call's result compiles for both.
        return work(RenderSurface());
    } catch (...) {
        ReleaseRenderSurface();
        throw;
    }
}

ImagePtr RenderOnSurface(DibSurface& surface, const Image& image, const std::vector<const Annotation*>& marks) {
    DrawOnSurface(surface, image, marks);
    const size_t bytes = image.Stride() * size_t(image.height);
    auto result = std::make_shared<Image>();
    // This can fail after the drawing is done. RenderNewPicture answers a std::bad_alloc by
    // dropping its spare picture and rendering once more.
    result->pixels.resize(bytes);
    result->width = image.width;
    result->height = image.height;
    CopyFromSurface(surface, image.width, image.height, result->pixels.data());
    return result;
}

void RenderOnSurfaceInto(DibSurface& surface, const Image& source, const std::vector<const Annotation*>& marks,
                         Image& target) {
    // The copy at the end writes as many rows and columns as target says, so a different size
    // would read pixels the source never put on the surface.
    if (target.width != source.width || target.height != source.height) throw std::invalid_argument("render target");
    DrawOnSurface(surface, source, marks);
    // Only now, when nothing can fail any more, are the pixels replaced.
    CopyFromSurface(surface, target.width, target.height, target.pixels.data());
}

}  // namespace

ImagePtr RenderAnnotations(const Image& image, const std::vector<Annotation>& list, size_t n) {
    return OnRenderSurface([&](DibSurface& surface) { return RenderOnSurface(surface, image, FirstOf(list, n)); });
}

ImagePtr RenderMarks(const Image& base, const std::vector<PlacedMark>& marks) {
    return OnRenderSurface([&](DibSurface& surface) { return RenderOnSurface(surface, base, MarksOf(marks)); });
}

// The crops move the marks here, but base is drawn whole: for a history with crops, base must
// already be the part they keep.
ImagePtr RenderAnnotations(const Image& base, const std::vector<HistoryEntry>& history, size_t n) {
    return RenderMarks(base, ResolveHistory(history, n));
}

// Source and target may be the same image because the source has been read in full onto the
// surface before the target is written.
void RenderAnnotationsInPlace(Image& image, const std::vector<Annotation>& list, size_t n) {
    OnRenderSurface([&](DibSurface& surface) { RenderOnSurfaceInto(surface, image, FirstOf(list, n), image); });
}

void RenderMarksInto(const Image& source, const std::vector<PlacedMark>& marks, Image& target) {
    OnRenderSurface([&](DibSurface& surface) { RenderOnSurfaceInto(surface, source, MarksOf(marks), target); });
}

// box is in the base's pixels, while the marks are placed relative to box's corner, as ResolveCrop
// and ResolveHistory give them. The target may have any size before; it takes that of box.
void RenderMarksOnPartInto(const Image& base, const RECT& box, const std::vector<PlacedMark>& marks, Image& target) {
    OnRenderSurface([&](DibSurface& surface) {
        DrawPartOnSurface(surface, base, box, MarksOf(marks));
        const int32_t width = box.right - box.left;
        const int32_t height = box.bottom - box.top;
        // Smaller, the vector keeps its memory; should it have to grow and
        // fail, it is left as it was.
        target.pixels.resize(size_t(width) * 4 * size_t(height));
        // Set only after the resize has succeeded, so that the size and the pixels agree even when
        // it throws.
        target.width = width;
        target.height = height;
        CopyFromSurface(surface, width, height, target.pixels.data());
    });
}

void ReleaseRenderSurface() { RenderSurface().reset(); }

}  // namespace fw
