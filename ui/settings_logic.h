#pragma once
// The settings window's decisions over plain values: list mappings, the
// hotkey control's modifier bits, input validation and the scroll arithmetic.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

#include "config/config.h"

namespace fw {

extern const wchar_t* const kPatternRejectedText;
extern const wchar_t* const kFolderRejectedText;

// The delay list: 0, 3, 5 and 10 seconds; any other stored value shows as 10.
int DelayToIndex(int32_t seconds);
int32_t DelayFromIndex(int index);

// The hotkey control's value (virtual key in the low byte, its own modifier
// bits Shift 1, Ctrl 2, Alt 4 in the high byte) and back. The Windows key has
// no place in either and is dropped.
WORD HotkeyControlValue(const HotkeyBinding& binding);
HotkeyBinding BindingFromHotkeyControl(WORD value);

// The pattern without the blanks (U+0020, U+0009) at either end, as the
// configuration reader reads it back.
std::wstring TrimPatternBlanks(const std::wstring& pattern);

// The message that refuses the pattern or the folder of a working copy, or
// empty when both are acceptable. The folder must exist as a directory.
std::wstring SettingsInputError(const Config& working);

// The position a scroll-bar request asks for (SB_* codes), not yet clamped;
// nothing for codes that do not move.
std::optional<int> RequestedScrollPosition(int code, int position, int page, int maximum, int trackPosition,
                                           int line);
// 0 … maximum − page + 1, or 0 when the page is larger than the range.
int ClampScrollPosition(int position, int page, int maximum);

// What one wheel message asks for: count requests of code on the vertical bar.
struct WheelScroll {
    int code = SB_LINEDOWN;
    int count = 0;
};
// linesPerNotch is the user's setting; WHEEL_PAGESCROLL (-1) scrolls pages.
WheelScroll WheelScrollRequests(int delta, int linesPerNotch);

// The scroll offset that shows [position, position + size) with margin on
// both sides inside a client extent, moving as little as possible.
int ScrollOffsetToShow(int offset, int position, int size, int margin, int clientExtent);

}  // namespace fw
