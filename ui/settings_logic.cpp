/*
 * Holds the settings window's decisions apart from its controls. Most functions map plain values
 * to plain values; SettingsInputError also asks the file system about the folder. The scroll
 * functions work in sequence: a request gives a raw position, which ClampScrollPosition then
 * brings into range.
 */
#include "ui/settings_logic.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "config/file_name_pattern.h"
#include "config/folder_path.h"
#include "output/path_utils.h"

namespace fw {

const wchar_t* const kPatternRejectedText = L"文件名规则含未知占位符、非法字符、保留名称或无效结尾。";
const wchar_t* const kFolderRejectedText = L"保存目录必须是已存在的绝对目录。";

int DelayToIndex(int32_t seconds) {
    switch (seconds) {
        case 0: return 0;
        case 3: return 1;
        case 5: return 2;
        default: return 3;
    }
}

int32_t DelayFromIndex(int index) {
    constexpr int32_t kSeconds[] = {0, 3, 5, 10};
    // An index outside the list is pulled to its nearest end, so -1 gives 0 seconds.
    return kSeconds[std::clamp(index, 0, 3)];
}

namespace {

// The keys of the navigation block, which share their scan codes with the
// numeric keypad: without the extended flag the control names them as
// keypad keys.
bool IsExtendedNavigationKey(int32_t key) {
    // VK_PRIOR to VK_DOWN is one unbroken run: Page Up, Page Down, End, Home and the four arrows.
    return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE;
}

}  // namespace

// Shift and Alt use different bits in MOD_* and HOTKEYF_*, so each flag is translated singly.
// Ctrl+Shift+Left gives key 0x25 and flags 8 + 1 + 2, hence 0x0B25.
WORD HotkeyControlValue(const HotkeyBinding& binding) {
    BYTE flags = 0;
    if (IsExtendedNavigationKey(binding.key)) flags |= HOTKEYF_EXT;
    if (binding.modifiers & MOD_SHIFT) flags |= HOTKEYF_SHIFT;
    if (binding.modifiers & MOD_CONTROL) flags |= HOTKEYF_CONTROL;
    if (binding.modifiers & MOD_ALT) flags |= HOTKEYF_ALT;
    return MAKEWORD(static_cast<BYTE>(binding.key & 0xFF), flags);
}

HotkeyBinding BindingFromHotkeyControl(WORD value) {
    // The extended flag is not carried over; HotkeyControlValue derives it from the key again.
    const BYTE flags = HIBYTE(value);
    HotkeyBinding binding;
    binding.key = LOBYTE(value);
    // Modifiers without a key are no binding: stored as they are, they would
    // read back as an invalid one and give way to the slot's default.
    if (binding.key == 0) return binding;
    if (flags & HOTKEYF_SHIFT) binding.modifiers |= MOD_SHIFT;
    if (flags & HOTKEYF_CONTROL) binding.modifiers |= MOD_CONTROL;
    if (flags & HOTKEYF_ALT) binding.modifiers |= MOD_ALT;
    return binding;
}

std::wstring TrimPatternBlanks(const std::wstring& pattern) {
    const size_t first = pattern.find_first_not_of(L" \t");
    // An all-blank pattern must leave here, since the substring below needs a valid start.
    if (first == std::wstring::npos) return L"";
    return pattern.substr(first, pattern.find_last_not_of(L" \t") - first + 1);
}

std::wstring SettingsInputError(const Config& working) {
    try {
        // The expanded name is discarded; only whether expansion throws matters.
        ExpandPattern(working.Pattern, PatternSampleValues(100, 100));
    } catch (const std::exception&) {
        return kPatternRejectedText;
    }
    const std::wstring& folder = working.Folder;
    if (folder.find_first_of(L"\r\n") != std::wstring::npos || !IsValidFolderPath(folder)) return kFolderRejectedText;
    const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return kFolderRejectedText;
    return L"";
}

std::optional<int> RequestedScrollPosition(int code, int position, int page, int maximum, int trackPosition,
                                           int line) {
    switch (code) {
        case SB_LINEUP: return position - line;
        case SB_LINEDOWN: return position + line;
        case SB_PAGEUP: return position - page;
        case SB_PAGEDOWN: return position + page;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: return trackPosition;
        case SB_TOP: return 0;
        case SB_BOTTOM: return maximum;
        default: return std::nullopt;
    }
}

int ClampScrollPosition(int position, int page, int maximum) {
    // With maximum 709 and page 500 the last position is 210, which shows 210 to 709.
    const int top = maximum - page + 1;
    if (top <= 0) return 0;
    return std::clamp(position, 0, top);
}

WheelScroll WheelScrollRequests(int delta, int linesPerNotch) {
    // A delta of 240 is two notches; at 3 lines each that makes six line-up requests.
    const int notches = std::abs(delta) / WHEEL_DELTA;
    const bool up = delta > 0;
    if (linesPerNotch == static_cast<int>(WHEEL_PAGESCROLL)) return {up ? SB_PAGEUP : SB_PAGEDOWN, notches};
    return {up ? SB_LINEUP : SB_LINEDOWN, notches * std::clamp(linesPerNotch, 0, 20)};
}

int ScrollOffsetToShow(int offset, int position, int size, int margin, int clientExtent) {
    // The near edge is tested first. For the far edge, position 600, size 30, margin 8 and extent
    // 500 give an offset of 138.
    if (position - margin < offset) return std::max(0, position - margin);
    if (position + size + margin > offset + clientExtent) return std::max(0, position + size + margin - clientExtent);
    return offset;
}

}  // namespace fw
