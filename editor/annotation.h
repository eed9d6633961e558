#pragma once
// One mark drawn onto a capture, and the choices the editor offers for it.
#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

enum AnnotationTool : int32_t {
    ToolRectangle = 0,
    ToolArrow = 1,
    ToolText = 2,
    ToolMosaic = 3,
    ToolSolid = 4,
    ToolEllipse = 5,
    ToolLine = 6,
    ToolPen = 7,
    ToolHighlighter = 8,
    ToolStep = 9,
    // Picks and moves marks; a chooser value only, never the tool of a mark.
    ToolSelect = 10,
    // Cuts the picture down to a box; a chooser value only, never the tool of a mark.
    ToolCrop = 11,
    ToolBlur = 12,
};
constexpr int32_t kLastMarkTool = ToolBlur;

// Whether a mark can have the tool: every chooser value but select and crop.
constexpr bool IsMarkTool(int32_t tool) {
    return tool >= ToolRectangle && tool <= kLastMarkTool && tool != ToolSelect && tool != ToolCrop;
}

// Coordinates are pixels of the picture the annotation is drawn on.
struct Annotation {
    int32_t tool = ToolRectangle;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;  // the arrow's tip; equal to the start for text and step marks
    int32_t y1 = 0;
    uint32_t color = RGB(235, 45, 45);  // GDI colour value: red in the low byte
    int32_t width = 3;
    int32_t fontSize = 22;
    std::wstring text;  // text tool only
    // Pen and highlighter: the stroke's points in drawing order. x0, y0 and
    // x1, y1 hold its first and last point.
    std::vector<POINT> points;
    // Step mark: its number, fixed when it is placed (the centre is x0, y0).
    int32_t number = 0;
};

// The choosers' contents, in list order; the first entry of each list, or
// the one named as default, is what a new editor starts with.
struct AnnotationChoice {
    const wchar_t* label;
    uint32_t value;
};
inline constexpr std::array<AnnotationChoice, 13> kAnnotationTools = {{
    {L"矩形", ToolRectangle},
    {L"箭头", ToolArrow},
    {L"文字", ToolText},
    {L"马赛克", ToolMosaic},
    {L"实色遮挡", ToolSolid},
    {L"椭圆", ToolEllipse},
    {L"直线", ToolLine},
    {L"画笔", ToolPen},
    {L"荧光笔", ToolHighlighter},
    {L"序号", ToolStep},
    {L"选择", ToolSelect},
    {L"裁剪", ToolCrop},
    {L"模糊", ToolBlur},
}};
inline constexpr std::array<AnnotationChoice, 6> kAnnotationColors = {{
    {L"红色", RGB(235, 45, 45)},
    {L"蓝色", RGB(30, 100, 240)},
    {L"绿色", RGB(20, 160, 65)},
    {L"黑色", RGB(0, 0, 0)},
    {L"白色", RGB(255, 255, 255)},
    {L"黄色", RGB(255, 230, 0)},
}};
// The highlighter's colour when it is first chosen over the untouched red.
inline constexpr int kHighlighterColorIndex = 5;
inline constexpr std::array<AnnotationChoice, 4> kAnnotationWidths = {{
    {L"线宽 1", 1},
    {L"线宽 3", 3},
    {L"线宽 6", 6},
    {L"线宽 12", 12},
}};
inline constexpr std::array<AnnotationChoice, 4> kAnnotationFontSizes = {{
    {L"字号 14", 14},
    {L"字号 22", 22},
    {L"字号 36", 36},
    {L"字号 60", 60},
}};
inline constexpr int kDefaultWidthIndex = 1;     // 3 pixels
inline constexpr int kDefaultFontSizeIndex = 1;  // 22 pixels

// The value behind a chooser's selection: out-of-range selections (none
// counts as -1) are limited to the list.
template <size_t N>
uint32_t ChoiceValue(const std::array<AnnotationChoice, N>& choices, int selection) {
    if (selection < 0) selection = 0;
    if (selection >= static_cast<int>(N)) selection = static_cast<int>(N) - 1;
    return choices[static_cast<size_t>(selection)].value;
}

// What an annotation costs of the document's metadata budget: a fixed part
// (also what a move or delete in the history costs), its text and its points.
constexpr uint64_t kAnnotationFixedCost = 56;
constexpr uint64_t kAnnotationPointCost = 8;
inline uint64_t AnnotationMetadataBytes(const Annotation& a) {
    return kAnnotationFixedCost + 2 * uint64_t(a.text.size()) + kAnnotationPointCost * uint64_t(a.points.size());
}

}  // namespace fw
