/*
 * Checks a UTF-16 text in a single pass and stops at the first bad unit; an empty text passes.
 */
#include "config/utf16_text.h"

namespace fw {
namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool IsWellFormedUtf16(std::wstring_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == 0 || IsLowSurrogate(c)) return false;
        if (IsHighSurrogate(c)) {
            if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return false;
            // Skips the low half, which the next round would otherwise reject as unpaired.
            ++i;
        }
    }
    return true;
}

}  // namespace fw
