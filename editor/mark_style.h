#pragma once
// Restyling a mark from the choosers: which of colour, line width and font
// size a mark has, and the mark with one of them changed.
#include <cstdint>

#include "editor/annotation.h"

namespace fw {

enum class MarkStyle : int32_t {
    Color,     // every mark but the mosaic and the blur, which take theirs from the picture
    Width,     // rectangle, ellipse, line, arrow, pen, highlighter, and the blur's strength
    FontSize,  // text and step marks
};

bool MarkTakesStyle(int32_t tool, MarkStyle style);

// The mark with the style set to value (a GDI colour, or pixels); the mark
// itself when it has no such style.
Annotation RestyledMark(const Annotation& a, MarkStyle style, uint32_t value);

}  // namespace fw
