/*
 * Expands a file-name pattern in one pass from left to right, copying literal characters and
 * replacing each {name} with its value. The finished name is then checked as a whole, since
 * length, ending and reserved names can depend on the inserted values. A rejected pattern ends in
 * a std::runtime_error, which the settings reader relies on when it tests a pattern with sample
 * values.
 */
#include "config/file_name_pattern.h"

#include <cwchar>
#include <cwctype>
#include <stdexcept>
#include <string_view>

#include "config/utf16_text.h"

namespace fw {
namespace {

// The digits are a minimum: 7 with two digits gives "07", while 12345 with four stays "12345".
std::wstring Padded(int32_t value, int digits) {
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%0*d", digits, static_cast<int>(value));
    return buffer;
}

// The value of a placeholder name, or false when the name is not one.
bool PlaceholderValue(std::wstring_view name, const PatternValues& v, std::wstring& out) {
    if (name == L"yyyy") out = Padded(v.year, 4);
    else if (name == L"MM") out = Padded(v.month, 2);
    else if (name == L"dd") out = Padded(v.day, 2);
    else if (name == L"HH") out = Padded(v.hour, 2);
    else if (name == L"mm") out = Padded(v.minute, 2);
    else if (name == L"ss") out = Padded(v.second, 2);
    else if (name == L"fff") out = Padded(v.millisecond, 3);
    else if (name == L"w") out = std::to_wstring(v.width);
    else if (name == L"h") out = std::to_wstring(v.height);
    else if (name == L"mode") out = v.mode;
    else return false;
    return true;
}

// The closing brace is listed so that a stray one is reported; an opening brace never gets here,
// as ExpandPattern handles it first.
bool IsForbiddenLiteral(wchar_t c) {
    return c < 0x20 || std::wstring_view(L"<>:\"/\\|?*}").find(c) != std::wstring_view::npos;
}

// Device names stay special in every folder and with any extension, so a file
// called "con.png" cannot be created or opened as a file.
bool IsReservedName(const std::wstring& name) {
    // Cut at the first dot, so "com1.tar.png" is tested as "COM1". "COM10" passes because its stem
    // has five characters.
    std::wstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && (stem.back() == L' ' || stem.back() == L'.')) stem.pop_back();
    for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(c));
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL") return true;
    return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
           stem[3] >= L'1' && stem[3] <= L'9';
}

bool EndsWithPngIgnoringCase(const std::wstring& name) {
    // Shorter names must leave here, or the subtraction below would wrap around.
    if (name.size() <= 3) return false;
    const std::wstring_view tail = std::wstring_view(name).substr(name.size() - 4);
    return tail[0] == L'.' && std::towlower(tail[1]) == L'p' && std::towlower(tail[2]) == L'n' &&
           std::towlower(tail[3]) == L'g';
}

}  // namespace

PatternValues PatternSampleValues(int32_t width, int32_t height) {
    PatternValues values;
    values.year = 2026;
    values.month = 1;
    values.day = 1;
    values.mode = L"region";
    values.width = width;
    values.height = height;
    return values;
}

std::wstring ExpandPattern(const std::wstring& pattern, const PatternValues& values) {
    // A lone surrogate is no character of any file name, and the settings
    // file could not hold it.
    if (!IsWellFormedUtf16(pattern)) throw std::runtime_error("filename character");
    std::wstring result;
    std::wstring value;
    for (size_t i = 0; i < pattern.size();) {
        const wchar_t c = pattern[i];
        if (c == L'{') {
            const size_t close = pattern.find(L'}', i);
            if (close == std::wstring::npos) throw std::runtime_error("unclosed token");
            // The name excludes both braces: for "{w}" at position 0, `close` is 2 and one
            // character is taken. "{}" gives an empty name and is refused as unknown.
            if (!PlaceholderValue(std::wstring_view(pattern).substr(i + 1, close - i - 1), values, value))
                throw std::runtime_error("unknown token");
            result += value;
            i = close + 1;
            continue;
        }
        if (IsForbiddenLiteral(c)) throw std::runtime_error("filename character");
        result += c;
        ++i;
    }
    // The test for an empty result comes first because back() needs at least one character.
    if (result.empty() || result.size() > kMaxPatternNameLength || result.back() == L'.' || result.back() == L' ')
        throw std::runtime_error("filename length or suffix");
    if (IsReservedName(result)) throw std::runtime_error("reserved filename");
    // "shot_{yyyy}{MM}" with the sample values becomes "shot_202601" and gets ".png" here; a name
    // already ending in ".PNG" stays as it is.
    if (!EndsWithPngIgnoringCase(result)) result += L".png";
    return result;
}

}  // namespace fw
