/*
 * Runs fw::ExpandPattern over tables of pattern, values and expected result, so that one row
 * states either the finished file name or the exact refusal reason. Outcome folds the two ways a
 * call can end, a returned name or a thrown std::runtime_error, into one string that EXPECT_EQ can
 * compare. Moment and Capture start from the sample values and override the time or the capture
 * fields, while rows that depend on neither use kSample. The last test pins the sample values
 * themselves, on which other expectations rest.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "config/config.h"
#include "config/file_name_pattern.h"

namespace {

// The expanded name, or "!" followed by the error reason.
std::wstring Outcome(const std::wstring& pattern, const fw::PatternValues& values) {
    // An exception that is not a std::runtime_error leaves this function and fails the test.
    try {
        return fw::ExpandPattern(pattern, values);
    } catch (const std::runtime_error& error) {
        const std::string reason = error.what();
        // Widens char by char, which is enough for the ASCII reasons in the tables. A "!" is also
        // legal in a file name, so a row whose expected name began with one could not be told from
        // an error.
        return L"!" + std::wstring(reason.begin(), reason.end());
    }
}

// Width, height and mode stay at the sample's, which is why a row built with this can expect 10x10
// from {w}x{h}.
fw::PatternValues Moment(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms) {
    fw::PatternValues v = fw::PatternSampleValues(10, 10);
    v.year = y, v.month = mo, v.day = d, v.hour = h, v.minute = mi, v.second = s, v.millisecond = ms;
    return v;
}

// Date and time stay at the sample's. A zero size or an empty mode is set as given, so rows can
// test them.
fw::PatternValues Capture(int32_t width, int32_t height, const wchar_t* mode) {
    fw::PatternValues v = fw::PatternSampleValues(10, 10);
    v.width = width, v.height = height, v.mode = mode;
    return v;
}

struct PatternCase {
    std::wstring pattern;
    fw::PatternValues values;
    std::wstring expected;  // a name, or "!" + reason
};

const fw::PatternValues kSample = fw::PatternSampleValues(10, 10);

TEST(FileNamePattern, ExpandsPlaceholdersAndChecksNames) {
    // Field widths are minimums: year 5 becomes 0005, but 12345 keeps its five digits. The row
    // "con." expects the length-or-suffix reason although its stem is reserved, so that check has
    // to come before the device name check. A literal is split after \x1f and \x7f because a
    // following b would be read as another hex digit.
    const PatternCase cases[] = {
        {fw::kDefaultPattern, Moment(2024, 3, 5, 7, 8, 9, 45), L"shot_20240305_070809_045.png"},
        {L"{mode}_{w}x{h}", Capture(1920, 1080, L"window"), L"window_1920x1080.png"},
        {L"{yyyy}-{fff}-{w}x{h}", Moment(5, 1, 1, 0, 0, 0, 7), L"0005-007-10x10.png"},
        {L"{yyyy}{MM}{dd}{HH}{mm}{ss}", Moment(12345, 12, 31, 23, 59, 58, 999), L"123451231235958.png"},
        {L"{w}_{h}", Capture(0, 7, L"region"), L"0_7.png"},
        {L"截图_{mode}", Capture(1, 1, L"fullscreen"), L"截图_fullscreen.png"},
        // Suffix handling.
        {L"shot.PNG", kSample, L"shot.PNG"},
        {L"shot.pNg", kSample, L"shot.pNg"},
        {L"shot.jpg", kSample, L"shot.jpg.png"},
        {L"shot", kSample, L"shot.png"},
        {L"png", kSample, L"png.png"},
        {L".png", kSample, L".png"},
        {L"shot .png", kSample, L"shot .png"},
        // Reserved device names, in any case and with any extension.
        {L"con.png", kSample, L"!reserved filename"},
        {L"Con .txt", kSample, L"!reserved filename"},
        {L"LPT9", kSample, L"!reserved filename"},
        {L"nul", kSample, L"!reserved filename"},
        {L"AUX.tar.gz", kSample, L"!reserved filename"},
        {L"prn.png", kSample, L"!reserved filename"},
        {L"com1.png", kSample, L"!reserved filename"},
        {L"lpt1 .png", kSample, L"!reserved filename"},
        {L"{mode}.png", Capture(1, 1, L"con"), L"!reserved filename"},
        {L"COM10.png", kSample, L"COM10.png"},
        {L"LPT0.png", kSample, L"LPT0.png"},
        {L"COM0", kSample, L"COM0.png"},
        {L"console.png", kSample, L"console.png"},
        {L"xcon.png", kSample, L"xcon.png"},
        {L"COMA.png", kSample, L"COMA.png"},
        // Literal characters.
        {L"a}b", kSample, L"!filename character"},
        {L"a<b", kSample, L"!filename character"},
        {L"a>b", kSample, L"!filename character"},
        {L"a:b", kSample, L"!filename character"},
        {L"a\"b", kSample, L"!filename character"},
        {L"a/b", kSample, L"!filename character"},
        {L"a\\b", kSample, L"!filename character"},
        {L"a|b", kSample, L"!filename character"},
        {L"a?b", kSample, L"!filename character"},
        {L"a*b", kSample, L"!filename character"},
        {L"a\tb", kSample, L"!filename character"},
        {L"a\x1f" L"b", kSample, L"!filename character"},
        {L"a\x7f" L"b~!@#$%^&()[]=;,'", kSample, L"a\x7f" L"b~!@#$%^&()[]=;,'.png"},
        // Tokens; the walk stops at the first fault from the left.
        {L"{yyyy", kSample, L"!unclosed token"},
        {L"a{", kSample, L"!unclosed token"},
        {L"{yyyy}{", kSample, L"!unclosed token"},
        {L"{YYYY}", kSample, L"!unknown token"},
        {L"{}", kSample, L"!unknown token"},
        {L"{ w}", kSample, L"!unknown token"},
        {L"{{w}}", kSample, L"!unknown token"},
        {L"{x}{", kSample, L"!unknown token"},
        {L"a:{x}", kSample, L"!filename character"},
        {L"{w}}", kSample, L"!filename character"},
        // Emptiness and endings.
        {L"", kSample, L"!filename length or suffix"},
        {L"{mode}", Capture(1, 1, L""), L"!filename length or suffix"},
        {L"shot.", kSample, L"!filename length or suffix"},
        {L"shot ", kSample, L"!filename length or suffix"},
        {L"shot.png.", kSample, L"!filename length or suffix"},
        {L"con.", kSample, L"!filename length or suffix"},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(Outcome(c.pattern, c.values), c.expected) << "pattern: " << testing::PrintToString(c.pattern);
    }
}

TEST(FileNamePattern, LimitsTheExpandedNameTo180CodeUnits) {
    // The limit is checked before a missing .png is added: 180 letters pass and come out 184 long.
    // A .png already in the pattern counts, so 176 + 4 passes and 177 + 4 does not. Values count
    // at their expanded length: 171 letters plus the ten of fullscreen make 181.
    const struct {
        std::wstring pattern;
        fw::PatternValues values;
        std::wstring expected;
    } cases[] = {
        {std::wstring(180, L'a'), kSample, std::wstring(180, L'a') + L".png"},
        {std::wstring(181, L'a'), kSample, L"!filename length or suffix"},
        {std::wstring(176, L'a') + L".png", kSample, std::wstring(176, L'a') + L".png"},
        {std::wstring(177, L'a') + L".png", kSample, L"!filename length or suffix"},
        // Code units count, not characters: 90 pairs fit, 90 pairs and one more do not.
        {[] { std::wstring s; for (int i = 0; i < 90; ++i) s += L"\U0001F600"; return s; }(), kSample,
         [] { std::wstring s; for (int i = 0; i < 90; ++i) s += L"\U0001F600"; return s + L".png"; }()},
        {[] { std::wstring s(1, L'a'); for (int i = 0; i < 90; ++i) s += L"\U0001F600"; return s; }(), kSample,
         L"!filename length or suffix"},
        // The limit applies to the expansion, not to the pattern.
        {std::wstring(170, L'a') + L"{mode}", Capture(1, 1, L"fullscreen"), std::wstring(170, L'a') + L"fullscreen.png"},
        {std::wstring(171, L'a') + L"{mode}", Capture(1, 1, L"fullscreen"), L"!filename length or suffix"},
        {std::wstring(178, L'a') + L"{w}", Capture(100, 1, L"region"), L"!filename length or suffix"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(c.pattern, c.values), c.expected) << "pattern length " << c.pattern.size();
    }
}

TEST(FileNamePattern, SampleValuesAreTheValidationMoment) {
    const fw::PatternValues v = fw::PatternSampleValues(100, 100);
    // The size comes from the two arguments, the mode is region, and the moment is midnight on 1
    // January 2026: eight date digits followed by nine zeros for time and milliseconds.
    EXPECT_EQ(fw::ExpandPattern(L"{yyyy}{MM}{dd}{HH}{mm}{ss}{fff}_{w}x{h}_{mode}", v),
              L"20260101000000000_100x100_region.png");
}

}  // namespace
