#pragma once
// Turning annotations into pixels: a new picture, the input never modified.
#include <windows.h>

#include <cstddef>
#include <vector>

#include "app/unique_handle.h"
#include "capture/image.h"
#include "editor/annotation.h"
#include "editor/annotation_history.h"

namespace fw {

constexpr int32_t kMosaicBlock = 12;

// A copy of image with the first min(n, list length) annotations drawn in
// order, every alpha byte 255. Throws "CreateDIBSection", "GdiFlush", a
// pixel-budget error or std::bad_alloc; nothing stays charged or allocated.
ImagePtr RenderAnnotations(const Image& image, const std::vector<Annotation>& list, size_t n);

// The base with the marks the first n entries of a history leave.
ImagePtr RenderAnnotations(const Image& base, const std::vector<HistoryEntry>& history, size_t n);
ImagePtr RenderMarks(const Image& base, const std::vector<PlacedMark>& marks);

// The same drawing into image's own pixels, for a picture that nothing else
// holds; on failure the picture is unchanged.
void RenderAnnotationsInPlace(Image& image, const std::vector<Annotation>& list, size_t n);
// Source with the marks drawn, written into target's own pixels (a picture
// of the same size that nothing else holds, or source itself). Drawing
// happens in the kept surface; target changes only once nothing can fail.
void RenderMarksInto(const Image& source, const std::vector<PlacedMark>& marks, Image& target);

// The marks drawn on the box of base (inside it, right and bottom
// exclusive), written into target, which takes the box's size: a picture
// nothing else holds (its memory is reused), never base itself. Target
// changes only once nothing can fail.
void RenderMarksOnPartInto(const Image& base, const RECT& box, const std::vector<PlacedMark>& marks, Image& target);

// Rendering draws through one drawing surface kept between calls, because
// touching fresh memory for every commit and undo costs more than the
// drawing itself. The editor lets it go when it closes.
void ReleaseRenderSurface();

// The box a box-shaped mark spans between its two points, right and bottom
// exclusive, whether or not it lies on the picture: rectangles, ellipses and
// the mosaic's grid keep this geometry and are only cut at the picture's edge.
RECT AnnotationBox(const Annotation& a);
// That box cut at the picture's edges: the pixels the mosaic and solid tools
// cover. Inverted when wholly outside.
RECT ClampedAnnotationBox(const Annotation& a, int32_t width, int32_t height);

// The arrow's filled head, tip first; false for an arrow of no length.
bool ArrowHeadPolygon(const Annotation& a, POINT head[3]);

// The pixels a mark may touch, right and bottom exclusive, not cut at the
// picture's edges (text is measured in its font). For the selection frame
// and for keeping a moved mark on the picture.
RECT AnnotationBounds(const Annotation& a);

// The step number's bold font height: floor(0.6 × D), reduced until the
// text is at most 0.8 × D wide (measured on dc).
int32_t StepNumberFontHeight(HDC dc, const std::wstring& text, int32_t diameter);

// Multiplies every pixel whose mask byte is set by the colour, per channel:
// floor(pixel × colour / 255). mask holds one byte per pixel of box, rows
// maskStride apart.
void MultiplyMaskedPixels(uint8_t* bits, size_t stride, const RECT& box, const uint8_t* mask, size_t maskStride,
                          COLORREF color);

// The text tool's font: a character height of the size limited to 10 ... 96.
int32_t AnnotationFontHeight(int32_t fontSize);
UniqueGdiObject CreateAnnotationFont(int32_t fontSize);

// Pixelates box in blocks on a grid through grid (the mosaic's own corner,
// which may lie off the picture); blocks are cut at box. Alpha untouched.
void MosaicPixels(uint8_t* bits, size_t stride, const RECT& box, POINT grid);

}  // namespace fw
