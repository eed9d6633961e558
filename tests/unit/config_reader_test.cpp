/*
 * Checks the reader from the whole file down to single values: which bytes are refused outright,
 * how lines and sections are split, and what each key accepts or falls back to. Most tests build a
 * small text, turn it into marked UTF-16 through Parse and compare fields of the returned Config.
 * Later tests cover rules that join several keys, such as duplicate hotkeys and the fixed region,
 * and the last ones read real files. A refused file gives Config(), while an accepted file without
 * keys gives AllFallbacks().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "config/config_reader.h"
#include "config_test_data.h"
#include "support/test_support.h"

namespace {

using fw::Config;
using fw::HotkeyBinding;

Config Parse(std::wstring_view text) { return fw::ParseConfigFileBytes(fwtest::Utf16File(text)); }

// A good file with no recognised key: every key takes its fallback, which
// differs from a default Config only in Rotation (-1).
Config AllFallbacks() {
    // The differing Rotation lets a test tell an accepted file that sets nothing from a file that
    // was refused.
    Config c;
    c.Rotation = -1;
    return c;
}

// The integer form of the single-number keys, booleans as 0 or 1.
int64_t NumberField(const Config& c, const std::wstring& key) {
    // Lets one table drive keys whose fields have different types. A new numeric key needs a line
    // here, or its cases fail at the end of the chain.
    if (key == L"StartupTray") return c.StartupTray;
    if (key == L"AutoRun") return c.AutoRun;
    if (key == L"IncludeCursor") return c.IncludeCursor;
    if (key == L"FullVirtual") return c.FullVirtual;
    if (key == L"FixedAbsolute") return c.FixedAbsolute;
    if (key == L"Snap") return c.Snap;
    if (key == L"SaveMode") return c.SaveMode;
    if (key == L"AfterCopy") return c.AfterCopy;
    if (key == L"Delay") return c.Delay;
    if (key == L"DelayMode") return c.DelayMode;
    if (key == L"RecordFps") return c.RecordFps;
    if (key == L"RecordSeconds") return c.RecordSeconds;
    if (key == L"FixedMode") return c.FixedMode;
    if (key == L"Dpi") return c.Dpi;
    if (key == L"Rotation") return c.Rotation;
    ADD_FAILURE() << "no such key";
    return 0;
}

TEST(ConfigReader, RejectsUntrustworthyFilesAsAWhole) {
    // Snap is off by default, so a reader that kept part of a refused file would show it as on.
    const std::wstring good = L"[Fernwick]\r\nSnap=1\r\n";
    std::string big = fwtest::Utf16File(L"[Fernwick]\r\nSnap=1\r\n;");
    // The text ends in an open comment, so the filler only lengthens that comment and the size is
    // the sole thing wrong. Adding 2 keeps the size even.
    big.resize(fw::kMaxConfigFileBytes + 2, 'x');
    const struct {
        const char* name;
        // Strings containing NUL are given their length, since conversion from a literal stops at
        // the first NUL. The 19 units are 10 for the header, 2 for the line end, 6 for Snap=1 and
        // 1 for the NUL.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one byte", "\xFF"},
        {"UTF-8 without mark", "[Fernwick]\r\nSnap=1\r\n"},
        {"UTF-8 with mark", "\xEF\xBB\xBF[Fernwick]\r\nSnap=1\r\n"},
        {"UTF-16 without mark", fwtest::Utf16Bytes(good)},
        {"UTF-16 big-endian mark", "\xFE\xFF" + fwtest::Utf16Bytes(good)},
        {"odd size", fwtest::Utf16File(good) + "x"},
        {"NUL unit", fwtest::Utf16File(L"[Fernwick]\r\nSnap=1\r\n") + std::string(2, '\0')},
        {"NUL inside a value", fwtest::Utf16File(std::wstring(L"[Fernwick]\r\nSnap=1\0", 19))},
        {"lone high surrogate at the end", fwtest::Utf16File(good + L"\xD800")},
        {"high surrogate before a letter", fwtest::Utf16File(good + L"\xDBFF" L"a")},
        {"two high surrogates", fwtest::Utf16File(good + L"\xD800\xD800\xDC00")},
        {"lone low surrogate", fwtest::Utf16File(good + L"\xDC00")},
        {"reversed pair", fwtest::Utf16File(good + L"\xDC00\xD800")},
        {"over the size limit", big},
    };
    // Compares the whole Config, so a single field kept from a refused file fails the case.
    for (const auto& c : cases) {
        EXPECT_EQ(fw::ParseConfigFileBytes(c.bytes), Config()) << c.name;
    }
}

TEST(ConfigReader, AcceptsWellFormedFilesUpToTheLimit) {
    std::string full = fwtest::Utf16File(L"[Fernwick]\r\nSnap=1\r\n;");
    full.resize(fw::kMaxConfigFileBytes, 'x');  // a comment of 'xx' units up to the last byte
    EXPECT_TRUE(fw::ParseConfigFileBytes(full).Snap);
    // Two bytes are the shortest acceptable file. It has no lines, so the keys take their
    // fallbacks and Rotation becomes -1, not the 0 of a refused file.
    EXPECT_EQ(fw::ParseConfigFileBytes("\xFF\xFE"), AllFallbacks()) << "the mark alone";
    EXPECT_EQ(Parse(L"[Fernwick]\r\nIdentity=\U0001F600x\xFEFF" L"y"), [] {
        Config c = AllFallbacks();
        c.Identity = L"\U0001F600x\xFEFF" L"y";
        return c;
    }()) << "surrogate pairs and a second mark are ordinary text";
}

TEST(ConfigReader, LinesSectionsCommentsAndRepeats) {
    const struct {
        const wchar_t* text;
        // Both fields are 0 by default, so an expected 0 means that the line was not read or its
        // value was refused.
        int32_t saveMode;
        int32_t afterCopy;
    } cases[] = {
        {L"[Fernwick]\nSaveMode=2", 2, 0},
        {L"[Fernwick]\r\nSaveMode=2\r\n", 2, 0},
        {L"  [Fernwick]\t\r\n\t SaveMode \t=  2 \t\r\n", 2, 0},
        {L"\r\n\n[Fernwick]\n\n\r\nSaveMode=2\n\n", 2, 0},
        {L"[fernwick]\nSaveMode=2", 0, 0},
        {L"[FERNWICK]\nSaveMode=2", 0, 0},
        {L"[Fernwick] ;note\nSaveMode=2", 0, 0},
        {L"[ Fernwick]\nSaveMode=2", 0, 0},
        {L"SaveMode=2\n[Fernwick]", 0, 0},
        {L"SaveMode=2", 0, 0},
        {L"[Fernwick]\n[Other]\nSaveMode=2", 0, 0},
        {L"[Fernwick]\n[\nSaveMode=2", 0, 0},
        {L"[Fernwick]\nSaveMode=1\n[Other]\nSaveMode=2\n[Fernwick]\nAfterCopy=2", 1, 2},
        {L"[Fernwick]\nSaveMode=1\nSaveMode=2", 2, 0},
        {L"[Fernwick]\nSaveMode=2\n[Fernwick]\nSaveMode=1", 1, 0},
        {L"[Fernwick]\nSaveMode=2\nSaveMode=7", 0, 0},
        {L"[Fernwick]\n#SaveMode=2", 0, 0},
        {L"[Fernwick]\n;SaveMode=2", 0, 0},
        {L"[Fernwick]\n \t;SaveMode=2", 0, 0},
        {L"[Fernwick]\nsavemode=2", 0, 0},
        {L"[Fernwick]\nSaveMode 2", 0, 0},
        {L"[Fernwick]\n=2\nSaveMode", 0, 0},
        {L"[Fernwick]\rSaveMode=2", 0, 0},
        {L"[Fernwick]\nSaveMode=2\rAfterCopy=1", 0, 0},
    };
    // A repeated key replaces the earlier one even when the new value is bad: SaveMode=2 followed
    // by SaveMode=7 gives 0, not 2. A lone carriage return is part of the line, so 2\rAfterCopy=1
    // is one bad value and neither key is set.
    for (const auto& c : cases) {
        const Config config = Parse(c.text);
        EXPECT_EQ(config.SaveMode, c.saveMode) << testing::PrintToString(std::wstring(c.text));
        // The second key shows that a section can be resumed: SaveMode=1 is kept, the 2 under
        // [Other] is ignored, and AfterCopy=2 counts after the header returns.
        EXPECT_EQ(config.AfterCopy, c.afterCopy) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(ConfigReader, MissingKeysTakeTheirFallbacks) {
    // Unknown keys are passed over without spoiling the file or touching a field.
    EXPECT_EQ(Parse(L"[Fernwick]\r\nVersion=1\r\nUnknown=5\r\n"), AllFallbacks());
}

TEST(ConfigReader, EveryNumericKeyAcceptsItsRangeOnly) {
    const struct {
        // Spaces and tabs around a number, a sign and leading zeros are accepted, so 01, +2 and -0
        // are valid. Fractions, hexadecimal, trailing letters and full-width digits are not.
        const wchar_t* key;
        const wchar_t* value;
        // A refused value gives the key's own fallback, not the nearest valid one: Delay 4 becomes
        // 3, RecordFps 12 becomes 15 and RecordSeconds 601 becomes 60. StartupTray falls back to
        // 1, unlike the other switches.
        int64_t expected;
    } cases[] = {
        {L"StartupTray", L"0", 0}, {L"StartupTray", L"1", 1}, {L"StartupTray", L"2", 1},
        {L"StartupTray", L"-1", 1}, {L"StartupTray", L"", 1}, {L"StartupTray", L"true", 1},
        {L"AutoRun", L"1", 1}, {L"AutoRun", L"2", 0}, {L"AutoRun", L"01", 1}, {L"AutoRun", L"+1", 1},
        {L"IncludeCursor", L"1", 1}, {L"IncludeCursor", L"1 1", 0},
        {L"FullVirtual", L"1", 1}, {L"FullVirtual", L"yes", 0},
        {L"FixedAbsolute", L"1", 1}, {L"FixedAbsolute", L"0x1", 0},
        {L"Snap", L"1", 1}, {L"Snap", L"1.0", 0},
        {L"SaveMode", L"0", 0}, {L"SaveMode", L"1", 1}, {L"SaveMode", L"2", 2},
        {L"SaveMode", L" \t2\t ", 2}, {L"SaveMode", L"2.0", 0}, {L"SaveMode", L"3", 0},
        {L"SaveMode", L"-1", 0}, {L"SaveMode", L"+2", 2}, {L"SaveMode", L"-0", 0},
        {L"SaveMode", L"00000000000000000002", 2}, {L"SaveMode", L"+", 0}, {L"SaveMode", L"-", 0},
        {L"SaveMode", L"2x", 0}, {L"SaveMode", L"\uff12", 0},
        {L"AfterCopy", L"2", 2}, {L"AfterCopy", L"1", 1}, {L"AfterCopy", L"3", 0},
        {L"Delay", L"0", 0}, {L"Delay", L"3", 3}, {L"Delay", L"5", 5}, {L"Delay", L"10", 10},
        {L"Delay", L"1", 3}, {L"Delay", L"4", 3}, {L"Delay", L"9", 3}, {L"Delay", L"11", 3},
        {L"Delay", L"-1", 3}, {L"Delay", L"x", 3}, {L"Delay", L"4294967301", 3},
        {L"DelayMode", L"2", 2}, {L"DelayMode", L"1", 1}, {L"DelayMode", L"3", 0},
        {L"RecordFps", L"10", 10}, {L"RecordFps", L"20", 20}, {L"RecordFps", L"30", 30}, {L"RecordFps", L"12", 15},
        {L"RecordFps", L"60", 15}, {L"RecordFps", L"0", 15}, {L"RecordFps", L"x", 15},
        {L"RecordSeconds", L"5", 5}, {L"RecordSeconds", L"600", 600}, {L"RecordSeconds", L"4", 60},
        {L"RecordSeconds", L"601", 60}, {L"RecordSeconds", L"-5", 60},
        {L"FixedMode", L"1", 1}, {L"FixedMode", L"2", 0},
        {L"Dpi", L"1", 1}, {L"Dpi", L"96", 96}, {L"Dpi", L"10000", 10000}, {L"Dpi", L"0", 0},
        {L"Dpi", L"10001", 0}, {L"Dpi", L"-96", 0}, {L"Dpi", L"2147483647", 0},
        {L"Dpi", L"2147483648", 0}, {L"Dpi", L"4294967297", 0}, {L"Dpi", L"18446744073709551617", 0},
        {L"Dpi", L"-4294967200", 0},
        {L"Rotation", L"0", 0}, {L"Rotation", L"3", 3}, {L"Rotation", L"4", -1},
        {L"Rotation", L"-1", -1}, {L"Rotation", L"-2147483648", -1}, {L"Rotation", L"-2147483649", -1},
        {L"Rotation", L"4294967298", -1},
    };
    // Several values would look valid if cut to 32 or 64 bits before the range check: 4294967301
    // is 2^32 + 5, a permitted Delay once wrapped, and -4294967200 would wrap to a Dpi of 96.
    for (const auto& c : cases) {
        // Each case gets a file with a single key, so no other line can affect the outcome.
        const Config config = Parse(std::wstring(L"[Fernwick]\r\n") + c.key + L"=" + c.value + L"\r\n");
        EXPECT_EQ(NumberField(config, c.key), c.expected)
            << testing::PrintToString(std::wstring(c.key)) << " = " << testing::PrintToString(std::wstring(c.value));
    }
}

TEST(ConfigReader, FolderAndPatternFallBackToTheirDefaults) {
    // Folder falls back to the directory of the running program, so the expected value has to be
    // found at run time.
    const std::wstring exeDir = fw::ExecutableDirectory();
    const struct {
        // Only the first equals sign splits the line, and a semicolon or hash inside a value
        // starts no comment, so C:\a=b;c #d is kept whole.
        const wchar_t* line;
        std::wstring folder;
        // Each line sets one of the two keys; the column for the other must show its default,
        // which proves that a bad value does not spill over.
        std::wstring pattern;
    } cases[] = {
        {L"Folder=D:\\shots", L"D:\\shots", fw::kDefaultPattern},
        {L"Folder = \\\\nas\\pics\\2024 ", L"\\\\nas\\pics\\2024", fw::kDefaultPattern},
        {L"Folder=C:\\a=b;c #d", L"C:\\a=b;c #d", fw::kDefaultPattern},
        {L"Folder=C:", exeDir, fw::kDefaultPattern},
        {L"Folder=shots\\today", exeDir, fw::kDefaultPattern},
        {L"Folder=\\\\.\\C:\\x", exeDir, fw::kDefaultPattern},
        {L"Folder=", exeDir, fw::kDefaultPattern},
        {L"Folder=C:\\a\x01" L"b", exeDir, fw::kDefaultPattern},
        {L"Pattern=a", exeDir, L"a"},
        {L"Pattern= {mode}=x;y.png ", exeDir, L"{mode}=x;y.png"},
        {L"Pattern={foo}.png", exeDir, fw::kDefaultPattern},
        {L"Pattern=con", exeDir, fw::kDefaultPattern},
        {L"Pattern=", exeDir, fw::kDefaultPattern},
        {L"Pattern=a/b", exeDir, fw::kDefaultPattern},
        {L"Pattern={yyyy", exeDir, fw::kDefaultPattern},
    };
    // The literal with \x01 is split before the b, because a hexadecimal escape would otherwise
    // take that letter as another digit.
    for (const auto& c : cases) {
        const Config config = Parse(std::wstring(L"[Fernwick]\r\n") + c.line + L"\r\n");
        EXPECT_EQ(config.Folder, c.folder) << testing::PrintToString(std::wstring(c.line));
        EXPECT_EQ(config.Pattern, c.pattern) << testing::PrintToString(std::wstring(c.line));
    }
}

TEST(ConfigReader, HotkeyValuesMustBeTwoValidNumbers) {
    const HotkeyBinding none{};
    // The default of slot 0, and so the result when its value is bad. Slot 3 has no default, so
    // the same bad value leaves it unbound there.
    const HotkeyBinding f2{113, 6};
    const struct {
        const wchar_t* key;
        const wchar_t* value;
        // Hotkey0=0,0 is a valid choice and unbinds the slot, while Hotkey0=x is an error and
        // brings back the default.
        HotkeyBinding expected;
    } cases[] = {
        {L"Hotkey3", L"123,2", none},          {L"Hotkey3", L"44,0", {44, 0}},
        {L"Hotkey3", L"65,7", {65, 7}},        {L"Hotkey3", L"65,8", none},
        {L"Hotkey3", L"65,0", none},           {L"Hotkey3", L"256,2", none},
        {L"Hotkey3", L"255,1", {255, 1}},      {L"Hotkey3", L"27,2", none},
        {L"Hotkey3", L"91,1", none},           {L"Hotkey3", L"92,1", none},
        {L"Hotkey3", L"0,0", none},            {L"Hotkey3", L"0,1", none},
        {L"Hotkey3", L"-65,2", none},          {L"Hotkey3", L"65,-2", none},
        {L"Hotkey3", L" 65 ,\t2", {65, 2}},    {L"Hotkey3", L"+65,+02", {65, 2}},
        {L"Hotkey3", L"65,,2", none},          {L"Hotkey3", L"65,2,", none},
        {L"Hotkey3", L"65,2,1", none},         {L"Hotkey3", L"65", none},
        {L"Hotkey3", L",2", none},             {L"Hotkey3", L"65;2", none},
        {L"Hotkey3", L"65 2", none},           {L"Hotkey3", L"4294967361,2", none},
        {L"Hotkey0", L"123,2", f2},            {L"Hotkey0", L"0,0", none},
        {L"Hotkey0", L"44,0", {44, 0}},        {L"Hotkey0", L"x", f2},
        {L"Hotkey5", L"70,3", {70, 3}},        {L"Hotkey6", L"70,3", {70, 3}},
        {L"Hotkey6", L"0,0", none},            {L"Hotkey6", L"65,0", none},
        {L"Hotkey7", L"70,3", {70, 3}},        {L"Hotkey7", L"65,0", none},
        {L"Hotkey8", L"70,3", none},
    };
    // Both numbers must pass as full values: 4294967361 is 2^32 + 65 and would be the letter A if
    // it were cut to 32 bits.
    for (const auto& c : cases) {
        const std::wstring key = c.key;
        const Config config = Parse(L"[Fernwick]\r\n" + key + L"=" + c.value + L"\r\n");
        // A key past the last slot changes none; slot 7 must then keep its default.
        const int slot = key == L"Hotkey8" ? 7 : key.back() - L'0';
        EXPECT_EQ(config.Hotkeys[slot], c.expected) << testing::PrintToString(key + L"=" + c.value);
    }
}

// Slots are settled from 0 upwards. A slot keeps its own value if no lower slot holds it,
// otherwise it tries its default, and if that is taken too it stays unbound.
TEST(ConfigReader, DuplicateHotkeysAreResolvedInSlotOrder) {
    const HotkeyBinding none{};
    const HotkeyBinding f2{113, 6}, f3{114, 6}, f4{115, 6}, ctrlA{65, 2};
    using Slots = std::array<HotkeyBinding, 8>;
    // For Hotkey0=114,6 slot 0 takes F3, so slot 1 finds its default gone and is left empty. For
    // Hotkey1=113,6 slot 1 loses F2 to slot 0 but can still return to F3.
    const struct {
        const wchar_t* lines;
        // All eight slots are listed because a change to one can move another. Unbound slots never
        // clash, so several may be 0,0 together.
        Slots expected;
    } cases[] = {
        {L"", {f2, f3, f4, none, none, none, none, none}},
        {L"Hotkey1=113,6", {f2, f3, f4, none, none, none, none, none}},
        {L"Hotkey0=114,6\nHotkey1=114,6", {f3, none, f4, none, none, none, none, none}},
        {L"Hotkey0=114,6", {f3, none, f4, none, none, none, none, none}},
        {L"Hotkey0=115,6", {f4, f3, none, none, none, none, none, none}},
        {L"Hotkey0=114,6\nHotkey1=113,6", {f3, f2, f4, none, none, none, none, none}},
        {L"Hotkey0=114,6\nHotkey2=113,6", {f3, none, f2, none, none, none, none, none}},
        {L"Hotkey1=65,2\nHotkey2=65,2", {f2, ctrlA, f4, none, none, none, none, none}},
        {L"Hotkey3=65,2\nHotkey5=65,2", {f2, f3, f4, ctrlA, none, none, none, none}},
        {L"Hotkey3=113,6\nHotkey4=44,0\nHotkey5=44,0", {f2, f3, f4, none, {44, 0}, none, none, none}},
        {L"Hotkey0=0,0\nHotkey3=113,6", {none, f3, f4, f2, none, none, none, none}},
        {L"Hotkey0=0,0\nHotkey1=0,0\nHotkey2=0,0", {none, none, none, none, none, none, none, none}},
        {L"Hotkey0=65,2\nHotkey1=65,3\nHotkey2=66,2", {ctrlA, {65, 3}, {66, 2}, none, none, none, none, none}},
        {L"Hotkey6=114,6", {f2, f3, f4, none, none, none, none, none}},
        {L"Hotkey6=65,2\nHotkey5=65,2", {f2, f3, f4, none, none, ctrlA, none, none}},
        {L"Hotkey0=0,0\nHotkey6=113,6", {none, f3, f4, none, none, none, f2, none}},
        {L"Hotkey7=65,2\nHotkey6=65,2", {f2, f3, f4, none, none, none, ctrlA, none}},
        {L"Hotkey0=0,0\nHotkey7=113,6", {none, f3, f4, none, none, none, none, f2}},
    };
    // The order of lines does not matter: with Hotkey7=65,2 written before Hotkey6=65,2, slot 6
    // still wins.
    for (const auto& c : cases) {
        const Config config = Parse(std::wstring(L"[Fernwick]\n") + c.lines);
        EXPECT_EQ(config.Hotkeys, c.expected) << testing::PrintToString(std::wstring(c.lines));
    }
}

// One key of the anchored base changed, added (value) or removed (nullptr).
struct FixedCase {
    // A null key leaves the base as it is. A null value drops the key, which differs from an empty
    // value that writes the key with nothing after the equals sign.
    const wchar_t* key;
    const wchar_t* value;
    bool valid;
};

std::wstring FixedFile(const std::vector<std::pair<std::wstring, std::wstring>>& base, const FixedCase& change) {
    std::wstring text = L"[Fernwick]\r\n";
    bool replaced = false;
    for (const auto& [key, value] : base) {
        // The null test must come first, since a std::wstring must not be compared with a null
        // pointer.
        if (change.key && key == change.key) {
            replaced = true;
            if (!change.value) continue;
            text += key + L"=" + change.value + L"\r\n";
        } else {
            text += key + L"=" + value + L"\r\n";
        }
    }
    // Appends a key the base does not have, such as Signature in the anchored base; without this
    // such a case would silently test the unchanged base.
    if (change.key && change.value && !replaced) text += std::wstring(change.key) + L"=" + change.value + L"\r\n";
    return text;
}

TEST(ConfigReader, AnchoredFixedRegionMustBeConsistent) {
    // A complete, valid region: a rectangle of 100 by 200 inside a 1920 by 1080 anchor. Each case
    // changes one key, so a failure points to that key's rule.
    const std::vector<std::pair<std::wstring, std::wstring>> base = {
        {L"FixedValid", L"1"},        {L"FixedMode", L"0"},
        {L"FixedRect", L"10,20,110,220"}, {L"Anchor", L"0,0,1920,1080"},
        {L"Identity", L"MON-1"},      {L"Dpi", L"144"},
        {L"Rotation", L"1"},
    };
    // The rectangle may touch the anchor's edges but not cross them: a right edge of 1920 passes
    // and 1921 fails. Anchor coordinates of 1,000,000 pass, and 1,000,001 is refused.
    const FixedCase cases[] = {
        {nullptr, nullptr, true},
        {L"FixedMode", nullptr, true},
        {L"Signature", L"", true},
        {L"FixedValid", L"0", false},
        {L"FixedValid", L"2", false},
        {L"FixedValid", nullptr, false},
        {L"FixedRect", nullptr, false},
        {L"FixedRect", L"10,20,110", false},
        {L"FixedRect", L"10,20,110,220,5", false},
        {L"FixedRect", L"10,20,10,220", false},
        {L"FixedRect", L"10,220,110,20", false},
        {L"FixedRect", L"0,0,1920,1080", true},
        {L"FixedRect", L"-1,0,1920,1080", false},
        {L"FixedRect", L"0,-1,1920,1080", false},
        {L"FixedRect", L"0,0,1921,1080", false},
        {L"FixedRect", L"0,0,1920,1081", false},
        {L"FixedRect", L" 10 , 20 ,\t110, 220", true},
        {L"Anchor", nullptr, false},
        {L"Anchor", L"0,0,1920", false},
        {L"Anchor", L"0,0,1920,1000001", false},
        {L"Anchor", L"-1000000,-1000000,1000000,1000000", true},
        {L"Identity", nullptr, false},
        {L"Identity", L"", false},
        {L"Identity", L"  ", false},
        {L"Dpi", nullptr, false},
        {L"Dpi", L"0", false},
        {L"Dpi", L"10001", false},
        {L"Dpi", L"1", true},
        {L"Rotation", nullptr, false},
        {L"Rotation", L"4", false},
        {L"Rotation", L"0", true},
        {L"Rotation", L"3", true},
    };
    for (const auto& c : cases) {
        const Config config = Parse(FixedFile(base, c));
        const std::string label = testing::PrintToString(std::wstring(c.key ? c.key : L"-")) + " = " +
                                  testing::PrintToString(std::wstring(c.value ? c.value : L"(removed)"));
        // A missing Dpi reads as 0 and a missing Rotation as -1, both of which mark the value as
        // unknown and make the region invalid. A missing FixedMode reads as 0, the anchored mode,
        // so it does no harm.
        EXPECT_EQ(config.FixedValid, c.valid) << label;
        // An empty string means that no promise is broken. This is checked for the refused regions
        // as well, since their other fields must still be in range.
        EXPECT_TRUE(fwtest::BrokenReaderPromise(config).empty()) << label;
    }
    // What was read stays, even when the region is not usable.
    const Config noIdentity = Parse(FixedFile(base, {L"Identity", nullptr, false}));
    EXPECT_FALSE(noIdentity.FixedValid);
    EXPECT_EQ(noIdentity.FixedRect, (fw::PixelRect{10, 20, 110, 220}));
    EXPECT_EQ(noIdentity.Anchor, (fw::PixelRect{0, 0, 1920, 1080}));
    EXPECT_EQ(noIdentity.Dpi, 144);
    EXPECT_EQ(noIdentity.Rotation, 1);
    // The rectangle is read only for a region marked valid.
    const Config unset = Parse(FixedFile(base, {L"FixedValid", L"0", false}));
    EXPECT_EQ(unset.FixedRect, fw::PixelRect());
    EXPECT_EQ(unset.Anchor, (fw::PixelRect{0, 0, 1920, 1080}));
}

TEST(ConfigReader, AbsoluteFixedRegionNeedsOnlyASignature) {
    // Leaves out Anchor, Identity, Dpi and Rotation on purpose to show that mode 1 does not need
    // them. The rectangle reaches both coordinate limits, -1,000,000 and 1,000,000.
    const std::vector<std::pair<std::wstring, std::wstring>> base = {
        {L"FixedValid", L"1"},
        {L"FixedMode", L"1"},
        {L"FixedRect", L"-1000000,-5,1000000,7"},
        {L"Signature", L"layout-A"},
    };
    // FixedMode=3 is out of range and falls back to 0, so like FixedMode=0 it asks for the
    // anchored data that this base lacks. A Signature of just a tab is trimmed to nothing and
    // counts as missing.
    const FixedCase cases[] = {
        {nullptr, nullptr, true},
        {L"Signature", nullptr, false},
        {L"Signature", L"\t", false},
        {L"Signature", L"x", true},
        {L"FixedRect", L"0,0,0,0", false},
        {L"FixedRect", L"-1000001,0,5,5", false},
        {L"FixedRect", nullptr, false},
        {L"FixedMode", L"0", false},
        {L"FixedMode", L"3", false},
        {L"Anchor", L"0,0,1,1", true},
    };
    for (const auto& c : cases) {
        const Config config = Parse(FixedFile(base, c));
        EXPECT_EQ(config.FixedValid, c.valid) << testing::PrintToString(std::wstring(c.key ? c.key : L"-"));
        EXPECT_TRUE(fwtest::BrokenReaderPromise(config).empty());
    }
}

TEST(ConfigReader, TextValuesAreTrimmedAndOtherwiseKept) {
    // The identity contains hashes and a second equals sign, and the signature starts with a
    // semicolon. Only the blanks at both ends may be lost.
    const Config c = Parse(
        L"[Fernwick]\r\nIdentity = \\\\?\\DISPLAY#Default_Monitor#0000&0000#{e6f07b5f}=x \r\n"
        L"Signature=\t;not a comment [x]\t\r\n");
    EXPECT_EQ(c.Identity, L"\\\\?\\DISPLAY#Default_Monitor#0000&0000#{e6f07b5f}=x");
    EXPECT_EQ(c.Signature, L";not a comment [x]");
}

class ConfigFileRead : public testing::Test {
protected:
    // dir must be declared before path, because members are initialised in order and path is built
    // from it.
    fwtest::TempDir dir;
    std::wstring path = dir / L"Fernwick.ini";
};

TEST_F(ConfigFileRead, ReadsFilesAndFallsBackWhenThereIsNone) {
    // None of these three paths can be read as a file, and each must give the plain defaults, with
    // Rotation 0, and no exception.
    EXPECT_EQ(fw::ReadConfigFile(path), Config()) << "missing file";
    EXPECT_EQ(fw::ReadConfigFile(dir.path()), Config()) << "a folder";
    EXPECT_EQ(fw::ReadConfigFile(L""), Config()) << "empty path";

    fwtest::WriteFileBytes(path, fwtest::Utf16File(L"[Fernwick]\r\nSnap=1\r\nSaveMode= 2 \r\n"));
    const Config read = fw::ReadConfigFile(path);
    EXPECT_TRUE(read.Snap);
    EXPECT_EQ(read.SaveMode, 2);

    // Held open without sharing by another program: the defaults, no error.
    HANDLE locked = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Stops here on failure, since without the lock the next check would read the file normally
    // and prove nothing.
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fw::ReadConfigFile(path), Config());
    CloseHandle(locked);
}

TEST_F(ConfigFileRead, SizeLimitIsExact) {
    std::string bytes = fwtest::Utf16File(L"[Fernwick]\r\nSnap=1\r\n;");
    // The filler extends the open comment, so Snap stays readable and only the size varies between
    // the three steps.
    bytes.resize(fw::kMaxConfigFileBytes, 'x');
    fwtest::WriteFileBytes(path, bytes);
    EXPECT_TRUE(fw::ReadConfigFile(path).Snap) << "131,072 bytes";
    // Two bytes more keep the size even, so a refusal can only come from the limit.
    bytes.resize(fw::kMaxConfigFileBytes + 2, 'x');
    fwtest::WriteFileBytes(path, bytes);
    EXPECT_EQ(fw::ReadConfigFile(path), Config()) << "131,074 bytes";
    // Now 131,071 bytes, which is under the limit, so only the odd size can cause the refusal.
    bytes.resize(fw::kMaxConfigFileBytes - 1);
    fwtest::WriteFileBytes(path, bytes);
    EXPECT_EQ(fw::ReadConfigFile(path), Config()) << "odd size";
}

}  // namespace
