/*
 * Converts text between a mark's line breaks and the edit control's, and measures and draws it
 * line by line. TextBlockSize and DrawTextLines both cut with SplitTextLines and step by
 * TextLineHeight, so the measured box matches the drawn lines. Both need the font already selected
 * into the dc.
 */
#include "editor/text_lines.h"

#include <algorithm>

namespace fw {

std::vector<std::wstring> SplitTextLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            // Also reached with start at the very end, so "a\n" gives "a" and an empty last line.
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::wstring TextFromEditControl(const std::wstring& typed) {
    std::wstring text;
    text.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        // A "\r" before "\n" is dropped because the "\n" itself is copied next: "a\r\nb\rc"
        // becomes "a\nb\nc".
        if (typed[i] != L'\r') {
            text.push_back(typed[i]);
        } else if (i + 1 >= typed.size() || typed[i + 1] != L'\n') {
            text.push_back(L'\n');
        }
    }
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

std::wstring TextForEditControl(const std::wstring& text) {
    std::wstring shown;
    shown.reserve(text.size());
    for (const wchar_t c : text) {
        // Expects no "\r" in the text, since "\r\n" would come out as "\r\r\n".
        if (c == L'\n') shown.push_back(L'\r');
        shown.push_back(c);
    }
    return shown;
}

bool TextShowsNothing(const std::wstring& text) {
    return text.find_first_not_of(L" \t\r\n") == std::wstring::npos;
}

int32_t TextLineHeight(HDC dc) {
    TEXTMETRICW metrics = {};
    if (!GetTextMetricsW(dc, &metrics)) return 0;
    return metrics.tmHeight;
}

SIZE TextBlockSize(HDC dc, const std::wstring& text) {
    const std::vector<std::wstring> lines = SplitTextLines(text);
    const int32_t lineHeight = TextLineHeight(dc);
    LONG width = 0;
    for (const std::wstring& line : lines) {
        SIZE size = {0, 0};
        // An empty line adds no width but still counts in the height: "a\n\nb" at line height 16
        // is 48 high.
        if (!line.empty() && GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size)) {
            width = std::max(width, size.cx);
        }
    }
    return {width, static_cast<LONG>(lineHeight * static_cast<int64_t>(lines.size()))};
}

void DrawTextLines(HDC dc, int32_t x, int32_t y, const std::wstring& text) {
    if (text.find(L'\n') == std::wstring::npos) {
        TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
        return;
    }
    const int32_t lineHeight = TextLineHeight(dc);
    int32_t top = y;
    for (const std::wstring& line : SplitTextLines(text)) {
        if (!line.empty()) TextOutW(dc, x, top, line.c_str(), static_cast<int>(line.size()));
        top += lineHeight;
    }
}

}  // namespace fw
