#pragma once
// Small pictures and marks shared by the annotation tests.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "capture/image.h"
#include "editor/annotation.h"

namespace fwtest {

// A picture of one colour, given as 0xAARRGGBB.
inline fw::ImagePtr SolidImage(int32_t width, int32_t height, uint32_t argb) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    for (size_t i = 0; i < image->pixels.size(); i += 4) std::memcpy(&image->pixels[i], &argb, 4);
    return image;
}

inline fw::ImagePtr GreyImage(int32_t width, int32_t height) { return SolidImage(width, height, 0xFF808080u); }

// A mark of the given tool over the box from (x0, y0) to (x1, y1), with the
// record's own defaults for everything else.
inline fw::Annotation MarkOf(int32_t tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    fw::Annotation a;
    a.tool = tool;
    a.x0 = x0;
    a.y0 = y0;
    a.x1 = x1;
    a.y1 = y1;
    return a;
}

// A one-pixel red solid box at column x of row 0.
inline fw::Annotation Dot(int32_t x) {
    fw::Annotation a = MarkOf(fw::ToolSolid, x, 0, x + 1, 1);
    a.color = RGB(255, 0, 0);
    return a;
}

// The i-th of a run of overlapping marks cycling through the first toolCount
// tools with every colour, width and size, so that each tool draws on what
// the others left.
inline fw::Annotation MixedMark(int i, int toolCount) {
    fw::Annotation a;
    a.tool = i % toolCount;
    a.x0 = (i * 37) % 150;
    a.y0 = (i * 23) % 110;
    a.x1 = a.x0 + 20 + i % 30;
    a.y1 = a.y0 + 15 + i % 20;
    a.color = fw::kAnnotationColors[size_t(i) % 5].value;
    a.width = int32_t(fw::kAnnotationWidths[size_t(i) % 4].value);
    a.fontSize = int32_t(fw::kAnnotationFontSizes[size_t(i) % 4].value);
    if (a.tool == fw::ToolText) {
        a.x1 = a.x0;
        a.y1 = a.y0;
        a.text = L"文字 Ag";
    }
    if (a.tool == fw::ToolPen || a.tool == fw::ToolHighlighter) {
        for (int k = 0; k < 30; ++k) a.points.push_back({LONG(a.x0 + (k * 7) % 40), LONG(a.y0 + (k * k) % 25)});
    }
    if (a.tool == fw::ToolStep) a.x1 = a.x0, a.y1 = a.y0;
    return a;
}

}  // namespace fwtest
