/*
 * Feeds seeded random, structured and mutated byte strings to the config parser and checks every
 * result against rules written apart from it. FuzzCase picks a generator by weight, the parser
 * turns the bytes into a Config, and CheckOutcome judges that Config with WholeFileAcceptable and
 * fwtest::BrokenReaderPromise. One test parses in memory; the other sends bytes through a file on
 * disk and expects the same result. All variation comes from one Random per case, so a reported
 * seed rebuilds its input as long as the order of draws in the generators stays the same.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>

#include "config/config.h"
#include "config/config_reader.h"
#include "config/config_writer.h"
#include "config_test_data.h"
#include "support/test_support.h"

// Random and mutated files fed to the reader: it must never throw or crash,
// must reject untrustworthy files as a whole, and everything it returns must
// keep the reader's promises.
namespace {

using Random = std::mt19937;

// Both bounds are inclusive and low must not exceed high. The mapping from engine output to range
// is left to the standard library, so a seed names the same case only with the same library.
int Uniform(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
// True for one draw in n on average; n must be at least 1, or the range would be empty.
bool OneIn(Random& random, int n) { return Uniform(random, 0, n - 1) == 0; }

// Returns a reference into the array. With a braced list at the call the array is a temporary, so
// the result has to be copied within the same full expression, as the callers here do.
template <class T, size_t N>
const T& Pick(Random& random, const T (&items)[N]) {
    return items[Uniform(random, 0, static_cast<int>(N) - 1)];
}

// Whole-file acceptance, written independently of the reader.
bool WholeFileAcceptable(const std::string& bytes) {
    // These size checks come first so that unit(0) can be read below. 131,072 bytes pass, 131,074
    // are too many and 131,071 are odd.
    if (bytes.size() < 2 || bytes.size() > 131072 || bytes.size() % 2) return false;
    // Joins two bytes with the low one first, so FF FE becomes 0xFEFF. The step through unsigned
    // char keeps a byte such as 0xFF from being sign-extended to 0xFFFFFFFF.
    const auto unit = [&](size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[2 * i])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8;
    };
    if (unit(0) != 0xFEFF) return false;
    const size_t units = bytes.size() / 2;
    for (size_t i = 1; i < units; ++i) {
        const unsigned c = unit(i);
        // A low surrogate seen here has no partner before it, because the branch below steps over
        // the second half of each good pair.
        if (c == 0 || (c >= 0xDC00 && c <= 0xDFFF)) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The bound is tested first, so a high surrogate in the last unit fails without
            // reading past the end.
            if (i + 1 >= units || unit(i + 1) < 0xDC00 || unit(i + 1) > 0xDFFF) return false;
            ++i;
        }
    }
    return true;
}

// Mixes keys the reader knows with an unused name, a wrongly cased one and an empty one, so that
// unread lines occur among the read ones.
const wchar_t* const kKeys[] = {
    L"StartupTray", L"AutoRun",  L"IncludeCursor", L"FullVirtual", L"FixedAbsolute", L"Snap",
    L"SaveMode",    L"AfterCopy", L"Delay",        L"DelayMode",   L"Folder",        L"Pattern",
    L"Hotkey0",     L"Hotkey1",  L"Hotkey2",       L"Hotkey3",     L"Hotkey4",       L"Hotkey5",
    L"FixedValid",  L"FixedMode", L"FixedRect",    L"Anchor",      L"Identity",      L"Signature",
    L"Dpi",         L"Rotation", L"Version",       L"snap",        L"Hotkey6",       L"",
};

// Gathers values at and just past the accepted ranges and integer widths. 4294967299 is 2^32 + 3
// and 18446744073709551619 is 2^64 + 3, so a parser that wrapped at 32 or 64 bits would take
// either for a plain 3.
const wchar_t* const kNumbers[] = {
    L"0", L"1", L"2", L"3", L"4", L"5", L"10", L"11", L"-1", L"+1", L"-0", L"007", L"96", L"10000", L"10001",
    L"44", L"113", L"123", L"255", L"256", L"7", L"8", L"1000000", L"1000001", L"-1000000", L"-1000001",
    L"2147483647", L"2147483648", L"-2147483648", L"-2147483649", L"4294967296", L"4294967299",
    L"18446744073709551619", L"99999999999999999999999999", L"", L"+", L"-", L"--1", L"1.5", L"0x10", L" 3 ",
    L"\t2\t", L"\uff11",
};

// Paths, patterns and comment-like text share one pool, since RandomValue does not know the key: a
// path can land in Pattern and a pattern in Folder.
const wchar_t* const kTexts[] = {
    L"C:\\", L"C:", L"D:\\shots", L"\\\\nas\\pics", L"\\\\nas\\", L"\\\\.\\C:\\", L"\\\\?\\C:\\x",
    L"\\\\?\\UNC\\srv\\share", L"\\\\?\\UNC\\?\\s", L"relative", L"a", L"con", L"{foo}.png", L"{yyyy",
    L"{mode}_{w}x{h}", L"shot.", L"shot ", L"a}b", L"a=b;c", L"[Fernwick]", L"#x", L";x",
    L"shot_{yyyy}{MM}{dd}_{HH}{mm}{ss}_{fff}.png", L"\U0001F600", L"截图{w}", L"{}", L"LPT1.png",
};

std::wstring RandomNumber(Random& random) {
    // The cast covers the whole signed 32-bit range, so about half of these numbers are negative.
    if (OneIn(random, 3)) return std::to_wstring(static_cast<int32_t>(random()));
    return Pick(random, kNumbers);
}

// maxLength limits the draws, not the units: a character above 0xFFFF takes two wchar_t units, so
// 40 draws can give up to 80 units.
std::wstring RandomUnits(Random& random, int maxLength) {
    std::wstring text;
    const int length = Uniform(random, 0, maxLength);
    for (int i = 0; i < length; ++i) {
        switch (Uniform(random, 0, 12)) {
            case 0: text += static_cast<wchar_t>(Uniform(random, 0xD800, 0xDFFF)); break;  // often unpaired
            case 1: text += L"\U00020000"; break;
            // Includes NUL, which spoils the whole file, and the line feed, which splits a line in
            // the middle of a value.
            case 2: text += static_cast<wchar_t>(Uniform(random, 0, 0x1F)); break;
            case 3: text += Pick(random, {L'=', L',', L'[', L']', L'{', L'}', L'#', L';', L' ', L'\t'}); break;
            case 4: text += static_cast<wchar_t>(Uniform(random, 0x80, 0xFFFF)); break;
            default: text += static_cast<wchar_t>(Uniform(random, 0x20, 0x7E)); break;
        }
    }
    return text;
}

std::wstring RandomValue(Random& random) {
    // Of six equal draws, two give a number, one a list, one a ready-made text and two random
    // units.
    switch (Uniform(random, 0, 5)) {
        case 0:
        case 1: return RandomNumber(random);
        case 2: {
            std::wstring list;
            const int count = Uniform(random, 1, 5);
            for (int i = 0; i < count; ++i) {
                // One separator in eight is doubled, which leaves an empty item, as in 10,,20.
                if (i) list += OneIn(random, 8) ? L",," : L",";
                if (OneIn(random, 4)) list += L" ";
                list += RandomNumber(random);
            }
            return list;
        }
        case 3: return Pick(random, kTexts);
        default: return RandomUnits(random, 40);
    }
}

// Values that are valid for the key often enough to meet each other:
// contested hotkeys and fixed regions that pass or just fail the checks.
std::wstring LikelyValue(Random& random, std::wstring_view key) {
    // The first three are the defaults of slots 0 to 2, so another slot that draws one competes
    // with a default even when the file never names that slot.
    static const wchar_t* const kBindings[] = {L"113,6", L"114,6", L"115,6", L"65,2", L"44,0", L"0,0", L"123,2"};
    // The set holds a zero width (5 to 5), a left edge beyond the right one, and a bottom of 1081,
    // one pixel outside an anchor that is 1080 high.
    static const wchar_t* const kRects[] = {L"0,0,1920,1080", L"10,10,100,100", L"-100,0,0,50", L"5,5,5,9",
                                            L"0,0,1920,1081", L"1000000,0,-1000000,1"};
    if (key.starts_with(L"Hotkey")) return Pick(random, kBindings);
    if (key == L"FixedRect" || key == L"Anchor") return Pick(random, kRects);
    if (key == L"Identity" || key == L"Signature") return Pick(random, {L"", L"MON", L" x "});
    return RandomValue(random);
}

std::wstring RandomLine(Random& random) {
    // The exact header appears twice to raise its odds to two in seven. The others are near misses
    // that can close the section, after which keys go unread until an exact header returns.
    static const wchar_t* const kHeaders[] = {L"[Fernwick]", L"[Fernwick]", L"[fernwick]", L"[Other]",
                                              L"[Fernwick",  L"[",          L"[Fernwick] ;x"};
    switch (Uniform(random, 0, 9)) {
        case 0: return Pick(random, kHeaders);
        case 1: return (OneIn(random, 2) ? L"#" : L";") + RandomUnits(random, 20);
        case 2: return OneIn(random, 2) ? L"" : L" \t ";
        case 3: return RandomUnits(random, 30);
        default: {
            std::wstring line = OneIn(random, 4) ? L" " : L"";
            // The key is kept in its own variable because LikelyValue chooses its pool by it.
            // About one key in twenty is random text.
            const std::wstring key = OneIn(random, 20) ? RandomUnits(random, 8) : std::wstring(Pick(random, kKeys));
            line += key;
            line += OneIn(random, 4) ? L" = " : L"=";
            line += OneIn(random, 2) ? LikelyValue(random, key) : RandomValue(random);
            if (OneIn(random, 4)) line += L"\t";
            return line;
        }
    }
}

// Encodes each wchar_t by itself: 0x5F71 becomes E5 BD B1. No output byte can be 0xFF, so the
// result cannot begin with the UTF-16 mark and the file must be rejected.
std::string Utf8(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        const unsigned u = c;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string StructuredFile(Random& random) {
    // One file in five starts without the header, so its keys count only after some later line
    // supplies it.
    std::wstring text = OneIn(random, 5) ? L"" : L"[Fernwick]\r\n";
    // A lone carriage return does not end a line for the reader, so that choice joins two
    // generated lines into one.
    static const wchar_t* const kEnds[] = {L"\r\n", L"\r\n", L"\n", L"\r", L"\r\r\n"};
    const int lines = Uniform(random, 0, 60);
    for (int i = 0; i < lines; ++i) text += RandomLine(random) + Pick(random, kEnds);
    // One file in twenty is UTF-8 and one is UTF-16 without an added mark, which tests the mark
    // check on otherwise plausible text.
    switch (Uniform(random, 0, 19)) {
        case 0: return Utf8(text);
        case 1: return fwtest::Utf16Bytes(text);
        default: return fwtest::Utf16File(text);
    }
}

std::string Mutate(Random& random, std::string bytes) {
    const int mutations = Uniform(random, 1, 4);
    for (int m = 0; m < mutations; ++m) {
        // Size and offsets are taken anew in each round, because the round before may have changed
        // the length.
        const size_t size = bytes.size();
        // at may equal size: that is a valid place to insert or cut but not a valid index, which
        // is why the byte flip below tests it again.
        const size_t at = size ? static_cast<size_t>(Uniform(random, 0, static_cast<int>(size))) : 0;
        // Rounds down to a unit boundary, so 7 becomes 6 and inserted units line up with the units
        // already there. The result is never above size, so insert, erase and substr accept it.
        const size_t evenAt = at & ~size_t(1);
        switch (Uniform(random, 0, 10)) {
            case 0: bytes.resize(at); break;                                                   // truncate
            case 1: if (at < size) bytes[at] = static_cast<char>(random()); break;              // flip a byte
            case 2: bytes.insert(evenAt, std::string(2, '\0')); break;                          // NUL unit
            // The length 2 is needed because both literals start with a NUL byte and would
            // otherwise count as empty. In file order 00 D8 is 0xD800 and 00 DC is 0xDC00.
            case 3: bytes.insert(evenAt, OneIn(random, 2) ? "\x00\xD8" : "\x00\xDC", 2); break;  // lone surrogate
            case 4: bytes.insert(evenAt, fwtest::Utf16Bytes(RandomLine(random) + L"\r\n")); break;
            // The added header can open a second section of the same name, where a repeated key
            // replaces the earlier value.
            case 5: bytes += fwtest::Utf16Bytes(L"[Fernwick]\r\n" + RandomLine(random) + L"\r\n"); break;
            case 6: if (size >= 2) bytes.erase(0, 2); break;                                     // no mark
            case 7: bytes.insert(at, 1, static_cast<char>(random())); break;                    // odd size
            // Asks for up to 80 bytes; erase stops at the end when fewer are left.
            case 8: bytes.erase(evenAt, static_cast<size_t>(Uniform(random, 0, 40)) * 2); break;
            // With evenAt 0 the whole file is doubled, which puts a second mark in the middle of
            // the text.
            case 9: bytes += bytes.substr(evenAt); break;                                        // repeat a tail
            default: {
                std::string block;
                const int length = Uniform(random, 1, 16);
                for (int i = 0; i < length; ++i) block += static_cast<char>(random());
                bytes.insert(at, block);
                break;
            }
        }
    }
    return bytes;
}

std::string HugeFile(Random& random) {
    // Targets are even and run from 60,000 to 131,076, so the last two, 131,074 and 131,076, lie
    // just over the size limit.
    const size_t target = static_cast<size_t>(Uniform(random, 60000, 131076)) & ~size_t(1);
    std::wstring text = L"[Fernwick]\r\nSnap=1\r\n";
    switch (Uniform(random, 0, 3)) {
        // target / 2 units already fill the target, so with the header in front the value runs
        // past it and is cut by the resize below.
        case 0: text += L"Identity=" + std::wstring(target / 2, L'\u5f71'); break;  // one huge line
        case 1: text += L"Folder=C:\\" + std::wstring(target / 2, L'f'); break;
        case 2: text += L"Pattern=" + std::wstring(target / 2, L'p'); break;
        default:
            while (text.size() * 2 < target) text += RandomLine(random) + L"\r\n";
            break;
    }
    std::string bytes = fwtest::Utf16File(text);
    bytes.resize(target, 'a');  // an 'aa' unit is an ordinary character
    return bytes;
}

std::string RandomBytes(Random& random) {
    std::string bytes(static_cast<size_t>(Uniform(random, 0, 600)), '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    // Without the forced mark nearly all random input would fail on its first unit and never reach
    // the later checks.
    if (OneIn(random, 2) && bytes.size() >= 2) bytes[0] = '\xFF', bytes[1] = '\xFE';
    return bytes;
}

std::string FuzzCase(Random& random) {
    // Out of 100 cases, 15 are random bytes, 40 structured files, 44 start from a valid config and
    // 1 is huge.
    const int kind = Uniform(random, 0, 99);
    if (kind < 15) return RandomBytes(random);
    if (kind < 55) return StructuredFile(random);
    if (kind < 99) {
        std::wstring text = fw::ConfigFileText(fwtest::RandomValidConfig(random));
        std::string bytes(text.size() * 2, '\0');
        // Copies the units unchanged as file bytes. This relies on wchar_t being two bytes wide
        // and little-endian, as on Windows.
        memcpy(bytes.data(), text.data(), bytes.size());
        if (OneIn(random, 10)) return bytes;
        return Mutate(random, std::move(bytes));
    }
    return HugeFile(random);
}

// Empty when the outcome is right for these bytes, else what is wrong.
std::string CheckOutcome(const std::string& bytes, const fw::Config& config) {
    // Works in one direction only: unacceptable bytes must give the defaults, but acceptable bytes
    // may give them too. Both kinds must then satisfy the reader's promises.
    if (!WholeFileAcceptable(bytes) && !(config == fw::Config())) return "rejected file did not give the defaults";
    return fwtest::BrokenReaderPromise(config);
}

TEST(ConfigFuzz, RandomAndMutatedFilesKeepTheReadersPromises) {
    constexpr unsigned kCases = 100000;
    unsigned accepted = 0;
    unsigned failures = 0;
    // Stops after ten failures, so that one broken rule does not flood the log with up to 100,000
    // messages.
    for (unsigned seed = 0; seed < kCases && failures < 10; ++seed) {
        // A fresh engine for each case lets a single seed be replayed without running those before
        // it.
        Random random(seed);
        const std::string bytes = FuzzCase(random);
        try {
            const fw::Config config = fw::ParseConfigFileBytes(bytes);
            const std::string problem = CheckOutcome(bytes, config);
            if (!problem.empty()) {
                ++failures;
                ADD_FAILURE() << "seed " << seed << ": " << problem;
            }
            // Counts by the input bytes, not by the parser's result, so the totals below measure
            // the generators.
            if (WholeFileAcceptable(bytes)) ++accepted;
        } catch (const std::exception& error) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << " threw " << error.what();
        }
    }
    std::cout << "[ config ] " << kCases << " fuzz cases, " << accepted << " well-formed files\n";
    RecordProperty("fuzz_cases", static_cast<int>(kCases));
    // Both sides of the whole-file check must be exercised substantially.
    EXPECT_GT(accepted, kCases / 8);
    // With 100,000 cases the count must lie strictly between 12,500 and 87,500. A change to the
    // weights in FuzzCase can break this without any change in the reader.
    EXPECT_LT(accepted, kCases * 7 / 8);
}

TEST(ConfigFuzz, RealFilesReadLikeTheirBytes) {
    constexpr unsigned kCases = 1000;
    fwtest::TempDir dir;
    const std::wstring path = dir / L"Fernwick.ini";
    for (unsigned seed = 0; seed < kCases; ++seed) {
        // Starts beyond the seeds 0 to 99,999 of the in-memory test, so these are different
        // inputs.
        Random random(1000000 + seed);
        const std::string bytes = FuzzCase(random);
        fwtest::WriteFileBytes(path, bytes);
        // Confirms what is on disk first, so that a later mismatch points to the reader and not to
        // the write.
        ASSERT_EQ(fwtest::ReadFileBytes(path), bytes) << "seed " << seed;
        const fw::Config config = fw::ReadConfigFile(path);
        ASSERT_EQ(config, fw::ParseConfigFileBytes(bytes)) << "seed " << seed;
        ASSERT_EQ(CheckOutcome(bytes, config), "") << "seed " << seed;
    }
    std::cout << "[ config ] " << kCases << " fuzz cases through real files\n";
    RecordProperty("file_cases", static_cast<int>(kCases));
}

}  // namespace
