// Text marks of several lines: how typed text becomes a mark's lines, the
// box the lines cover (selection frame, picking, moves) and their pixels,
// which are those of each line drawn alone one line height further down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "annotation_fixtures.h"
#include "editor/annotation_rendering.h"
#include "editor/mark_hit_test.h"
#include "editor/text_in_place.h"
#include "editor/text_lines.h"

namespace {

using fw::Annotation;

TEST(TextLines, TypedTextBecomesTheMarksLinesAndBack) {
    const struct {
        const wchar_t* typed;  // as the edit control holds it
        const wchar_t* mark;   // as the mark keeps it
        std::vector<std::wstring> lines;
        bool showsNothing;
    } cases[] = {
        {L"", L"", {L""}, true},
        {L"文字内容", L"文字内容", {L"文字内容"}, false},
        {L"ab\r\ncd", L"ab\ncd", {L"ab", L"cd"}, false},
        {L"ab\r\n\r\ncd", L"ab\n\ncd", {L"ab", L"", L"cd"}, false},  // an empty line in between stays
        {L"ab\r\ncd\r\n\r\n", L"ab\ncd", {L"ab", L"cd"}, false},   // line breaks at the end draw nothing
        {L"\r\n ab", L"\n ab", {L"", L" ab"}, false},               // ... but at the start they place the text
        {L"a\rb", L"a\nb", {L"a", L"b"}, false},                     // a lone return is a line break too
        {L" \t\r\n ", L" \t\n ", {L" \t", L" "}, true},
        {L"\r\n\r\n", L"", {L""}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed " << testing::PrintToString(std::wstring(c.typed)));
        const std::wstring mark = fw::TextFromEditControl(c.typed);
        EXPECT_EQ(mark, c.mark);
        EXPECT_EQ(fw::SplitTextLines(mark), c.lines);
        EXPECT_EQ(fw::TextShowsNothing(mark), c.showsNothing);
        // Shown again for typing, and taken back unchanged.
        EXPECT_EQ(fw::TextFromEditControl(fw::TextForEditControl(mark)), mark);
    }
    EXPECT_EQ(fw::TextForEditControl(L"ab\n\ncd"), L"ab\r\n\r\ncd");
}

// The font's line height and each line's advance, measured as GDI does.
struct Measure {
    int32_t lineHeight = 0;
    std::vector<LONG> widths;
};

Measure MeasureLines(const std::vector<std::wstring>& lines, int32_t fontSize) {
    Measure m;
    const fw::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const fw::UniqueGdiObject font = fw::CreateAnnotationFont(fontSize);
    fw::ScopedSelect selected(dc.get(), font.get());
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc.get(), &metrics);
    m.lineHeight = metrics.tmHeight;
    for (const std::wstring& line : lines) {
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc.get(), line.c_str(), static_cast<int>(line.size()), &size);
        m.widths.push_back(size.cx);
    }
    return m;
}

struct LinesCase {
    const char* name;
    std::wstring text;
    int32_t fontSize;
};

const LinesCase kLineCases[] = {
    {"one line", L"文字内容 Ag", 22},
    {"two lines, the second wider", L"Ag\n文字内容", 22},
    {"an empty line between", L"文字\n\nAg", 14},
    {"three lines at 36", L"一\n二二\n三", 36},
    {"a blank first line", L"\nAg", 22},
};

TEST(TextLines, BoundsCoverEveryLineOneLineHeightApart) {
    for (const LinesCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        Annotation a = fwtest::MarkOf(fw::ToolText, 30, 40, 30, 40);
        a.text = c.text;
        a.fontSize = c.fontSize;
        const std::vector<std::wstring> lines = fw::SplitTextLines(c.text);
        const Measure m = MeasureLines(lines, c.fontSize);
        ASSERT_GT(m.lineHeight, c.fontSize - 1);
        const RECT box = fw::AnnotationBounds(a);
        EXPECT_EQ(box.left, 30);
        EXPECT_EQ(box.top, 40);
        EXPECT_EQ(box.right, 30 + *std::max_element(m.widths.begin(), m.widths.end()));
        EXPECT_EQ(box.bottom, 40 + m.lineHeight * static_cast<LONG>(lines.size()));
        // Picking: anywhere on the last line, not a line height below it.
        const std::vector<fw::PlacedMark> marks = {{7, a}};
        const POINT lastLine = {31, box.bottom - m.lineHeight / 2};
        EXPECT_EQ(fw::HitTestMark(marks, lastLine, 1, 400, 300), 7u);
        EXPECT_EQ(fw::HitTestMark(marks, {31, box.bottom + 5}, 1, 400, 300), 0u);
    }
}

// A single line keeps the box it always had: the extent of the whole text.
TEST(TextLines, OneLineKeepsTheExtentOfItsText) {
    Annotation a = fwtest::MarkOf(fw::ToolText, 5, 6, 5, 6);
    a.text = L"文字内容 Ag";
    const fw::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const fw::UniqueGdiObject font = fw::CreateAnnotationFont(a.fontSize);
    fw::ScopedSelect selected(dc.get(), font.get());
    SIZE size = {};
    GetTextExtentPoint32W(dc.get(), a.text.c_str(), static_cast<int>(a.text.size()), &size);
    const RECT box = fw::AnnotationBounds(a);
    EXPECT_EQ(box.right - box.left, size.cx);
    EXPECT_EQ(box.bottom - box.top, size.cy);
}

// The lines of one mark are drawn as single-line marks would be, each one
// line height below the one before: pixel for pixel.
TEST(TextLines, EachLineIsDrawnLikeASingleLineOneLineHeightLower) {
    const fw::ImagePtr picture = fwtest::SolidImage(300, 220, 0xFF406080u);
    for (const LinesCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        Annotation whole = fwtest::MarkOf(fw::ToolText, 12, 9, 12, 9);
        whole.text = c.text;
        whole.fontSize = c.fontSize;
        whole.color = RGB(250, 240, 20);
        const std::vector<std::wstring> lines = fw::SplitTextLines(c.text);
        const int32_t lineHeight = MeasureLines(lines, c.fontSize).lineHeight;
        std::vector<Annotation> separate;
        for (size_t i = 0; i < lines.size(); ++i) {
            Annotation line = whole;
            line.text = lines[i];
            line.y0 = line.y1 = whole.y0 + lineHeight * static_cast<int32_t>(i);
            separate.push_back(line);
        }
        const fw::ImagePtr together = fw::RenderAnnotations(*picture, std::vector<Annotation>{whole}, 1);
        const fw::ImagePtr apart = fw::RenderAnnotations(*picture, separate, separate.size());
        EXPECT_EQ(together->pixels, apart->pixels);
        EXPECT_NE(together->pixels, picture->pixels);
    }
}

TEST(TextInPlace, FontFollowsTheZoomAndTheControlKeepsRoomForTheNextCharacter) {
    const struct {
        int32_t fontSize, shown, picture, height;
    } fonts[] = {
        {22, 400, 400, -22},   // 100 %
        {22, 1200, 400, -66},  // 300 %
        {60, 100, 800, -8},    // 12.5 %: 7.5 rounded away from zero
        {14, 10, 800, -1},     // never below one pixel
        {200, 400, 400, -96},  // the mark's own limits first
        {22, 0, 400, -22},     // no shown picture yet
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(fw::ShownTextFontHeight(f.fontSize, f.shown, f.picture), f.height)
            << f.fontSize << " " << f.shown << "/" << f.picture;
    }
    const RECT empty = fw::TextInPlaceRect({100, 50}, {0, 0}, 30);
    EXPECT_EQ(empty.left, 100);
    EXPECT_EQ(empty.top, 50);
    EXPECT_EQ(empty.right, 130);
    EXPECT_EQ(empty.bottom, 80);
    const RECT typed = fw::TextInPlaceRect({-4, 7}, {90, 60}, 30);
    EXPECT_EQ(typed.right, -4 + 90 + 30);
    EXPECT_EQ(typed.bottom, 7 + 60 + 30);
}

}  // namespace
