#include "config/folder_path.h"

#include <string_view>

#include "config/utf16_text.h"

namespace fw {
namespace {

bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "X:\" at position p; whatever follows is left to the file system.
bool IsDrivePathAt(std::wstring_view path, size_t p) {
    if (path.size() < p + 3) return false;
    const wchar_t letter = path[p];
    const bool ascii = (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
    return ascii && path[p + 1] == L':' && path[p + 2] == L'\\';
}

// "server\share" at position p; whatever follows the share is not checked.
bool IsUncNameAt(std::wstring_view path, size_t p) {
    const size_t serverEnd = path.find(L'\\', p);
    if (serverEnd == std::wstring_view::npos || serverEnd == p) return false;
    const std::wstring_view server = path.substr(p, serverEnd - p);
    const size_t shareEnd = path.find(L'\\', serverEnd + 1);
    const std::wstring_view share =
        path.substr(serverEnd + 1, shareEnd == std::wstring_view::npos ? std::wstring_view::npos : shareEnd - serverEnd - 1);
    if (share.empty()) return false;
    if (server == L"." || server == L".." || server == L"?") return false;
    return share != L"." && share != L"..";
}

}  // namespace

bool IsValidFolderPath(const std::wstring& text) {
    // A lone surrogate (pasted, or from a folder name) could not be stored.
    if (text.empty() || !IsWellFormedUtf16(text)) return false;
    for (const wchar_t c : text) {
        if (c < 0x20) return false;
    }
    const std::wstring_view path(text);
    if (StartsWith(path, L"\\\\?\\")) {
        if (StartsWith(path.substr(4), L"UNC\\")) return IsUncNameAt(path, 8);
        return IsDrivePathAt(path, 4);
    }
    if (StartsWith(path, L"\\\\.\\")) return false;
    if (StartsWith(path, L"\\\\")) return IsUncNameAt(path, 2);
    return IsDrivePathAt(path, 0);
}

}  // namespace fw
