#pragma once
// The lines of a text mark. A mark keeps "\n" between its lines; the edit
// control it is typed in keeps "\r\n". Lines stack one font height apart
// (the font's tmHeight, as the edit control spaces them), so what was typed
// is drawn where it was shown.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// The text cut at every "\n"; a text without one is a single line, an
// empty text one empty line.
std::vector<std::wstring> SplitTextLines(const std::wstring& text);
// What an edit control holds as a mark's text: "\r\n" (and a lone "\r")
// become "\n", and line breaks at the end, which draw nothing, go.
std::wstring TextFromEditControl(const std::wstring& typed);
// A mark's text as an edit control shows it.
std::wstring TextForEditControl(const std::wstring& text);
// True when the text has nothing to draw: only spaces, tabs and line breaks.
bool TextShowsNothing(const std::wstring& text);

// The distance between two lines in the font selected into dc.
int32_t TextLineHeight(HDC dc);
// The box the lines cover in the font selected into dc, from the first
// line's top-left corner: as wide as the widest line's advance, one line
// height per line.
SIZE TextBlockSize(HDC dc, const std::wstring& text);
// Draws the lines from (x, y) down with the dc's font, colour and mode.
void DrawTextLines(HDC dc, int32_t x, int32_t y, const std::wstring& text);

}  // namespace fw
