// The settings window's mappings, validation and scroll arithmetic.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "config/config.h"
#include "config/config_writer.h"
#include "test_support.h"
#include "ui/settings_logic.h"

namespace {

// The list offers 0, 3, 5 and 10 seconds at indexes 0 to 3. A delay that is not among them,
// negative ones included, selects the last entry, so the two mappings are not inverses for such a
// value: 7 seconds gives index 3, and index 3 gives back 10 seconds.
TEST(SettingsLogic, DelayListMapsBothWays) {
    const struct {
        int32_t seconds;
        int index;
    } toIndex[] = {{0, 0}, {3, 1}, {5, 2}, {10, 3}, {7, 3}, {-1, 3}, {1, 3}};
    for (const auto& c : toIndex) EXPECT_EQ(fw::DelayToIndex(c.seconds), c.index) << c.seconds;
    // A negative index, which is what list controls report when nothing is selected, means no
    // delay; an index past the end means the last entry.
    const struct {
        int index;
        int32_t seconds;
    } fromIndex[] = {{0, 0}, {1, 3}, {2, 5}, {3, 10}, {-1, 0}, {4, 10}, {99, 10}};
    for (const auto& c : fromIndex) EXPECT_EQ(fw::DelayFromIndex(c.index), c.seconds) << c.index;
}

// The control keeps the key in the low byte and its flags in the high byte. Control is 2 in both
// sets of bits, but Shift and Alt trade places: MOD_ALT is 1 where HOTKEYF_ALT is 4. Alt + A is
// therefore 0x0441; copying the bits unchanged would give 0x0141, which is Shift + A to the
// control.
TEST(SettingsLogic, HotkeyControlUsesItsOwnModifierBits) {
    const struct {
        fw::HotkeyBinding binding;
        WORD control;
    } cases[] = {
        {{VK_F2, MOD_CONTROL | MOD_SHIFT}, MAKEWORD(VK_F2, HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
        {{'A', MOD_ALT}, MAKEWORD('A', HOTKEYF_ALT)},
        {{'Z', MOD_SHIFT}, MAKEWORD('Z', HOTKEYF_SHIFT)},
        {{VK_SNAPSHOT, 0}, MAKEWORD(VK_SNAPSHOT, 0)},
        {{'7', MOD_ALT | MOD_CONTROL | MOD_SHIFT}, MAKEWORD('7', HOTKEYF_ALT | HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
        {{0, 0}, 0},
    };
    // Every row must survive the trip in both directions, so a value that loses something on the
    // way cannot go in this table; those are checked one way only, after the loop.
    for (const auto& c : cases) {
        EXPECT_EQ(fw::HotkeyControlValue(c.binding), c.control) << c.binding.key;
        EXPECT_EQ(fw::BindingFromHotkeyControl(c.control), c.binding) << c.binding.key;
    }
    // The Windows key has no place in the control: it is dropped on the way in.
    EXPECT_EQ(fw::HotkeyControlValue({'B', MOD_WIN | MOD_CONTROL}), MAKEWORD('B', HOTKEYF_CONTROL));
    // The control's extended-key flag is no modifier of a system hotkey.
    EXPECT_EQ(fw::BindingFromHotkeyControl(MAKEWORD(VK_INSERT, HOTKEYF_EXT | HOTKEYF_ALT)),
              (fw::HotkeyBinding{VK_INSERT, MOD_ALT}));
}

// The navigation block shares its scan codes with the keypad: the control
// needs the extended flag to name these keys as themselves, and reading the
// control back must not carry that flag into the modifiers.
TEST(SettingsLogic, NavigationKeysFillTheControlAsExtendedKeys) {
    // The keys marked false include the neighbours of the extended ones by key code: VK_SPACE
    // (0x20) and VK_SELECT (0x29) enclose the run 0x21 to 0x28, VK_SNAPSHOT (0x2C) and VK_HELP
    // (0x2F) enclose VK_INSERT and VK_DELETE. A range that is off by one at either end fails here.
    const struct {
        int32_t key;
        bool extended;
    } cases[] = {
        {VK_PRIOR, true},  {VK_NEXT, true},   {VK_END, true},     {VK_HOME, true},   {VK_LEFT, true},
        {VK_UP, true},     {VK_RIGHT, true},  {VK_DOWN, true},    {VK_INSERT, true}, {VK_DELETE, true},
        {VK_SPACE, false}, {VK_SELECT, false}, {VK_SNAPSHOT, false}, {VK_HELP, false}, {VK_F2, false},
        {'A', false},      {VK_NUMPAD1, false}, {VK_PAUSE, false},
    };
    for (const auto& c : cases) {
        const fw::HotkeyBinding binding{c.key, MOD_CONTROL | MOD_ALT};
        const WORD value = fw::HotkeyControlValue(binding);
        // Page Up (0x21) gets 2 + 4 + 8 = 14 as its flags, so the whole value is 0x0E21; Space
        // (0x20) goes without the 8 and gives 0x0620.
        const BYTE expectedFlags = HOTKEYF_CONTROL | HOTKEYF_ALT | (c.extended ? HOTKEYF_EXT : 0);
        EXPECT_EQ(value, MAKEWORD(c.key, expectedFlags)) << c.key;
        EXPECT_EQ(fw::BindingFromHotkeyControl(value), binding) << c.key;
    }
}

// A control showing only modifiers holds no hotkey: it reads as none, which
// the file keeps as 0,0 rather than as an invalid pair that would restart as
// the slot's default.
TEST(SettingsLogic, ModifiersWithoutAKeyReadAsNoHotkey) {
    for (const BYTE flags : {BYTE(HOTKEYF_SHIFT), BYTE(HOTKEYF_CONTROL | HOTKEYF_SHIFT), BYTE(HOTKEYF_ALT),
                             BYTE(HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT | HOTKEYF_EXT)}) {
        EXPECT_EQ(fw::BindingFromHotkeyControl(MAKEWORD(0, flags)), (fw::HotkeyBinding{0, 0})) << int(flags);
    }
    fw::Config config;
    config.Hotkeys[0] = fw::BindingFromHotkeyControl(MAKEWORD(0, HOTKEYF_CONTROL | HOTKEYF_SHIFT));
    const std::wstring text = fw::ConfigFileText(config);
    // Slot 0 has a default of its own, so 0,0 can only come from the binding assigned above. The
    // line end in the search keeps a longer number that starts with 0 from matching.
    EXPECT_NE(text.find(L"Hotkey0=0,0\r\n"), std::wstring::npos);
}

// Only spaces and tabs at the ends go, as the configuration reader drops them.
TEST(SettingsLogic, PatternBlanksAreTrimmedAtBothEnds) {
    const struct {
        const wchar_t* typed;
        const wchar_t* trimmed;
    } cases[] = {
        {L"shot", L"shot"},
        {L"  shot", L"shot"},
        {L"shot \t", L"shot"},
        {L"\t shot_{w} x \t", L"shot_{w} x"},
        {L"a \t b", L"a \t b"},
        {L" \t ", L""},
        {L"", L""},
        {L"\u3000shot\u3000", L"\u3000shot\u3000"},  // only the blanks the reader trims
        {L"\nshot\r", L"\nshot\r"},
    };
    // PrintToString writes tabs and line breaks as escapes, so a failing row can be told from its
    // neighbours.
    for (const auto& c : cases) {
        EXPECT_EQ(fw::TrimPatternBlanks(c.typed), c.trimmed) << testing::PrintToString(std::wstring(c.typed));
    }
}

// SettingsInputError gives an empty text for acceptable input, otherwise the message of the first
// field that fails, the pattern before the folder. The folder must be an absolute path to an
// existing directory.
TEST(SettingsLogic, PatternAndFolderAreCheckedBeforeAnythingIsApplied) {
    const fwtest::TempDir dir;
    const std::wstring file = dir / L"plain.txt";
    // The file has to exist: without it the row that passes a file as the folder would only repeat
    // the missing folder case.
    fwtest::WriteFileBytes(file, "x");
    const struct {
        const wchar_t* name;
        std::wstring pattern;
        std::wstring folder;
        const wchar_t* expected;
    } cases[] = {
        {L"both fine", fw::kDefaultPattern, dir.path(), L""},
        {L"extended-length folder", L"{mode}", L"\\\\?\\" + dir.path(), L""},
        {L"unknown placeholder", L"shot_{foo}", dir.path(), fw::kPatternRejectedText},
        {L"unclosed placeholder", L"shot_{yyyy", dir.path(), fw::kPatternRejectedText},
        {L"illegal character", L"a:b", dir.path(), fw::kPatternRejectedText},
        {L"reserved name", L"CON", dir.path(), fw::kPatternRejectedText},
        {L"invalid ending", L"shot.", dir.path(), fw::kPatternRejectedText},
        {L"the pattern is looked at first", L"{x}", L"relative", fw::kPatternRejectedText},
        {L"relative folder", fw::kDefaultPattern, L"shots", fw::kFolderRejectedText},
        {L"a file, not a folder", fw::kDefaultPattern, file, fw::kFolderRejectedText},
        {L"missing folder", fw::kDefaultPattern, dir / L"missing", fw::kFolderRejectedText},
        {L"pasted line break", fw::kDefaultPattern, dir.path() + L"\r\n", fw::kFolderRejectedText},
        {L"line feed inside", fw::kDefaultPattern, dir.path() + L"\n\\x", fw::kFolderRejectedText},
        {L"empty folder", fw::kDefaultPattern, L"", fw::kFolderRejectedText},
        {L"device namespace", fw::kDefaultPattern, L"\\\\.\\C:\\", fw::kFolderRejectedText},
    };
    for (const auto& c : cases) {
        fw::Config working;
        working.Pattern = c.pattern;
        working.Folder = c.folder;
        EXPECT_EQ(fw::SettingsInputError(working), c.expected) << c.name;
    }
}

// A request yields the wanted position without limiting it: SB_BOTTOM gives 999 although the view
// cannot start there, so the result still needs ClampScrollPosition. The thumb codes take the
// track position and ignore the current one, and SB_ENDSCROLL gives no position, which is
// different from a move to 0.
TEST(SettingsLogic, ScrollRequestsMoveByLinePageOrThumb) {
    constexpr int page = 300, maximum = 999, track = 640, line = 48;
    const struct {
        int code;
        int position;
        std::optional<int> expected;
    } cases[] = {
        {SB_LINEUP, 100, 52},       {SB_LINEDOWN, 100, 148},  {SB_PAGEUP, 400, 100},
        {SB_PAGEDOWN, 400, 700},    {SB_THUMBTRACK, 0, 640},  {SB_THUMBPOSITION, 0, 640},
        {SB_TOP, 500, 0},           {SB_BOTTOM, 5, 999},      {SB_ENDSCROLL, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::RequestedScrollPosition(c.code, c.position, page, maximum, track, line), c.expected) << c.code;
    }
    // The highest position is maximum - page + 1, here 999 - 300 + 1 = 700. With a page of 1200
    // that would be -200, so the lower limit of 0 has to win.
    EXPECT_EQ(fw::ClampScrollPosition(-20, page, maximum), 0);
    EXPECT_EQ(fw::ClampScrollPosition(999, page, maximum), 700);  // the last page ends at the content's end
    EXPECT_EQ(fw::ClampScrollPosition(350, page, maximum), 350);
    EXPECT_EQ(fw::ClampScrollPosition(350, 1200, maximum), 0);   // everything is visible
}

// Whole notches of 120 are counted first and multiplied by the lines afterwards: -179 is one notch
// and gives 3 lines, where multiplying first would give 4. WHEEL_PAGESCROLL turns into -1 as an
// int and has to be recognised before it is used as a number of lines.
TEST(SettingsLogic, WheelNotchesBecomeLineOrPageRequests) {
    const struct {
        int delta;
        int lines;
        fw::WheelScroll expected;
    } cases[] = {
        {-120, 3, {SB_LINEDOWN, 3}},
        {240, 3, {SB_LINEUP, 6}},
        {-120, static_cast<int>(WHEEL_PAGESCROLL), {SB_PAGEDOWN, 1}},
        {360, static_cast<int>(WHEEL_PAGESCROLL), {SB_PAGEUP, 3}},
        {-120, 50, {SB_LINEDOWN, 20}},  // at most 20 lines per notch
        {-60, 3, {SB_LINEDOWN, 0}},     // half a notch of a fine wheel does nothing
        {-179, 3, {SB_LINEDOWN, 3}},
        {0, 3, {SB_LINEDOWN, 0}},
        {-120, 0, {SB_LINEDOWN, 0}},
    };
    for (const auto& c : cases) {
        const fw::WheelScroll got = fw::WheelScrollRequests(c.delta, c.lines);
        EXPECT_EQ(got.code, c.expected.code) << c.delta << " " << c.lines;
        EXPECT_EQ(got.count, c.expected.count) << c.delta << " " << c.lines;
    }
}

// Positions are measured in the content, not in the view. A control below the view is brought up
// until its bottom edge and the margin fit: 552 + 30 + 8 - 400 = 190. One above it gets its top
// less the margin, 200 - 8 = 192, and never less than 0: 4 - 8 ends as 0.
TEST(SettingsLogic, AFocusedControlIsScrolledIntoViewWithAMargin) {
    constexpr int margin = 8, client = 400;
    const struct {
        const char* name;
        int offset, position, size;
        int expected;
    } cases[] = {
        {"visible: no move", 0, 100, 30, 0},
        {"below the view", 0, 552, 30, 552 + 30 + 8 - 400},
        {"above the view", 300, 200, 30, 192},
        {"near the top edge", 100, 4, 30, 0},
        {"taller than the view shows its top", 0, 500, 600, 500 + 600 + 8 - 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::ScrollOffsetToShow(c.offset, c.position, c.size, margin, client), c.expected) << c.name;
    }
}

}  // namespace
