#pragma once
// Turns a file-name pattern such as "shot_{yyyy}{MM}{dd}.png" plus the facts of
// one capture into a file name that is safe on Windows file systems. The same
// expansion, run with sample values, is how a pattern is validated.
#include <cstdint>
#include <string>

namespace fw {

// The facts of one capture that placeholders may refer to.
struct PatternValues {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::wstring mode;  // "region", "fullscreen", "window", "fixed", "last" or "pin"
};

// The fixed moment (2026-01-01 00:00:00.000, mode "region") used to validate a
// pattern, with the image size the validating caller wants.
PatternValues PatternSampleValues(int32_t width, int32_t height);

// Longest expanded name accepted before ".png" is added.
constexpr size_t kMaxPatternNameLength = 180;

// The file name (no directory), always ending in ".png" in some letter case.
// Throws std::runtime_error with one of the reasons "unclosed token",
// "unknown token", "filename character", "filename length or suffix" or
// "reserved filename".
std::wstring ExpandPattern(const std::wstring& pattern, const PatternValues& values);

}  // namespace fw
