/*
 * Decides by tool which styles a mark has and returns a copy with one of them changed;
 * RestyledMark asks MarkTakesStyle first, so a style the tool lacks changes nothing.
 */
#include "editor/mark_style.h"

namespace fw {

bool MarkTakesStyle(int32_t tool, MarkStyle style) {
    switch (style) {
        case MarkStyle::Color: return IsMarkTool(tool) && tool != ToolMosaic && tool != ToolBlur;
        case MarkStyle::Width:
            return tool == ToolRectangle || tool == ToolEllipse || tool == ToolLine || tool == ToolArrow ||
                   tool == ToolPen || tool == ToolHighlighter || tool == ToolBlur;
        case MarkStyle::FontSize: return tool == ToolText || tool == ToolStep;
    }
    return false;
}

Annotation RestyledMark(const Annotation& a, MarkStyle style, uint32_t value) {
    Annotation restyled = a;
    if (!MarkTakesStyle(a.tool, style)) return restyled;
    switch (style) {
        // Keeps the three colour bytes and drops the top one: 0xFF112233 becomes 0x112233.
        case MarkStyle::Color: restyled.color = value & 0xFFFFFFu; break;
        case MarkStyle::Width: restyled.width = static_cast<int32_t>(value); break;
        case MarkStyle::FontSize: restyled.fontSize = static_cast<int32_t>(value); break;
    }
    return restyled;
}

}  // namespace fw
