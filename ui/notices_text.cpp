/*
 * Builds the notices text with bare line feeds widened to CR LF, and computes the rectangle its
 * edit control fills.
 */
#include "ui/notices_text.h"

#include <algorithm>

#include "app/host_ids.h"

namespace fw {

std::wstring WithCrLfLineEnds(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 32);
    for (const wchar_t c : text) {
        // The check looks at the character written last, so "a\n\n" becomes "a\r\n\r\n".
        if (c == L'\n' && (out.empty() || out.back() != L'\r')) out += L'\r';
        out += c;
    }
    return out;
}

std::wstring NoticesText(const std::wstring& body) {
    const std::wstring header = std::wstring(kProductTitle) + L" " + kProductVersion +
                                L"\r\nC++ · Win32 API · GDI · Windows Imaging Component\r\n\r\n";
    return WithCrLfLineEnds(header + body);
}

RECT NoticesEditRect(int clientWidth, int clientHeight) {
    return {8, 8, 8 + std::max(1, clientWidth - 16), 8 + std::max(1, clientHeight - 16)};
}

}  // namespace fw
