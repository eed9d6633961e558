#include "editor/annotation_rendering.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "capture/dib_surface.h"
#include "capture/pixel_ops.h"

namespace fw {
namespace {

void FlushGdi() {
    if (!GdiFlush()) throw std::runtime_error("GdiFlush");
}

// Only the UI thread renders annotations.
DibSurface& RenderSurface() {
    static DibSurface surface;
    return surface;
}

bool BoxEmpty(const RECT& box) { return box.left >= box.right || box.top >= box.bottom; }

// Truncation toward zero, kept inside what GDI coordinates can hold.
LONG TruncateCoordinate(long double value) {
    value = std::clamp(value, static_cast<long double>(INT_MIN), static_cast<long double>(INT_MAX));
    return static_cast<LONG>(value);
}

void DrawAnnotationText(HDC dc, const Annotation& a) {
    UniqueGdiObject font = CreateAnnotationFont(a.fontSize);
    if (!font) return;  // a missing font loses the text, not the whole picture
    ScopedSelect selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, a.color);
    TextOutW(dc, a.x0, a.y0, a.text.c_str(), static_cast<int>(a.text.size()));
}

void DrawWithPen(HDC dc, const Annotation& a, const RECT& box) {
    const int penWidth = std::clamp(a.width, 1, 12);
    UniqueGdiObject pen(CreatePen(PS_SOLID, penWidth, a.color));
    UniqueGdiObject brush(CreateSolidBrush(a.color));
    if (!pen || !brush) throw std::bad_alloc();
    ScopedSelect selectedPen(dc, pen.get());
    ScopedSelect selectedBrush(dc, a.tool == ToolRectangle ? GetStockObject(NULL_BRUSH) : brush.get());
    switch (a.tool) {
        case ToolRectangle:
            if (!BoxEmpty(box)) Rectangle(dc, box.left, box.top, box.right, box.bottom);
            break;
        case ToolSolid:
            if (!BoxEmpty(box)) FillRect(dc, &box, static_cast<HBRUSH>(brush.get()));
            break;
        case ToolArrow: {
            MoveToEx(dc, a.x0, a.y0, nullptr);
            LineTo(dc, a.x1, a.y1);
            POINT head[3];
            if (ArrowHeadPolygon(a, head)) Polygon(dc, head, 3);
            break;
        }
        case ToolText: DrawAnnotationText(dc, a); break;
        default: break;
    }
}

}  // namespace

RECT ClampedAnnotationBox(const Annotation& a, int32_t width, int32_t height) {
    return {std::max(std::min(a.x0, a.x1), 0), std::max(std::min(a.y0, a.y1), 0),
            std::min(std::max(a.x0, a.x1), width), std::min(std::max(a.y0, a.y1), height)};
}

bool ArrowHeadPolygon(const Annotation& a, POINT head[3]) {
    const long double dx = static_cast<long double>(a.x1) - a.x0;
    const long double dy = static_cast<long double>(a.y1) - a.y0;
    const long double length = std::sqrt(dx * dx + dy * dy);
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

int32_t AnnotationFontHeight(int32_t fontSize) { return -std::clamp(fontSize, 10, 96); }

UniqueGdiObject CreateAnnotationFont(int32_t fontSize) {
    return UniqueGdiObject(CreateFontW(AnnotationFontHeight(fontSize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
}

void MosaicPixels(uint8_t* bits, size_t stride, const RECT& box) {
    for (LONG top = box.top; top < box.bottom; top += kMosaicBlock) {
        const LONG bottom = std::min<LONG>(top + kMosaicBlock, box.bottom);
        for (LONG left = box.left; left < box.right; left += kMosaicBlock) {
            const LONG right = std::min<LONG>(left + kMosaicBlock, box.right);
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
            const uint8_t average[3] = {uint8_t(sum[0] / count), uint8_t(sum[1] / count), uint8_t(sum[2] / count)};
            for (LONG y = top; y < bottom; ++y) {
                uint8_t* p = bits + size_t(y) * stride + size_t(left) * 4;
                for (LONG x = left; x < right; ++x, p += 4) std::memcpy(p, average, 3);
            }
        }
    }
}

namespace {

// Draws the first n annotations onto a copy of image's pixels in the render surface.
void DrawOnSurface(DibSurface& surface, const Image& image, const std::vector<Annotation>& list, size_t n) {
    if (surface.width() != image.width || surface.height() != image.height || !surface.dc()) {
        surface.create(image.width, image.height);
    }
    const size_t bytes = image.Stride() * size_t(image.height);
    std::memcpy(surface.bits(), image.pixels.data(), bytes);

    n = std::min(n, list.size());
    for (size_t i = 0; i < n; ++i) {
        const Annotation& a = list[i];
        const RECT box = ClampedAnnotationBox(a, image.width, image.height);
        if (a.tool == ToolMosaic) {
            // The mosaic reads the bytes, so earlier GDI drawing must be there.
            FlushGdi();
            if (!BoxEmpty(box)) MosaicPixels(surface.bits(), surface.stride(), box);
        } else {
            DrawWithPen(surface.dc(), a, box);
        }
    }
    FlushGdi();
}

// Every failure releases the surface, so that nothing stays charged.
template <class Work>
auto OnRenderSurface(Work work) {
    try {
        return work(RenderSurface());
    } catch (...) {
        ReleaseRenderSurface();
        throw;
    }
}

ImagePtr RenderOnSurface(DibSurface& surface, const Image& image, const std::vector<Annotation>& list, size_t n) {
    DrawOnSurface(surface, image, list, n);
    const size_t bytes = image.Stride() * size_t(image.height);
    auto result = std::make_shared<Image>();
    result->pixels.assign(surface.bits(), surface.bits() + bytes);
    result->width = image.width;
    result->height = image.height;
    ForceOpaque(result->pixels.data(), size_t(image.width) * size_t(image.height));
    return result;
}

}  // namespace

ImagePtr RenderAnnotations(const Image& image, const std::vector<Annotation>& list, size_t n) {
    return OnRenderSurface([&](DibSurface& surface) { return RenderOnSurface(surface, image, list, n); });
}

void RenderAnnotationsInPlace(Image& image, const std::vector<Annotation>& list, size_t n) {
    OnRenderSurface([&](DibSurface& surface) {
        DrawOnSurface(surface, image, list, n);
        // Only now, when nothing can fail any more, are the pixels replaced.
        std::memcpy(image.pixels.data(), surface.bits(), image.Stride() * size_t(image.height));
        ForceOpaque(image.pixels.data(), size_t(image.width) * size_t(image.height));
    });
}

void ReleaseRenderSurface() { RenderSurface().reset(); }

}  // namespace fw
