/*
 * Puts one file on the clipboard: the drop list is built in a string, copied into a movable global
 * block, and the block handed over. Until the hand-over succeeds the block belongs to this code,
 * so each failure path frees it.
 */
#include "record/gif_clipboard.h"

#include <shlobj.h>

#include <cstring>

namespace fw {

std::string FileDropBytes(const std::wstring& path) {
    DROPFILES header = {};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    // The zero fill supplies both terminators: one ends the path, the second ends the list.
    std::string bytes(sizeof(header) + (path.size() + 2) * sizeof(wchar_t), '\0');
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), path.data(), path.size() * sizeof(wchar_t));
    return bytes;
}

bool CopyFileToClipboard(HWND owner, const std::wstring& path) {
    const std::string bytes = FileDropBytes(path);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    // Ten tries with 20 ms sleeps can hold the calling thread for about 200 ms.
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
        opened = OpenClipboard(owner) != 0;
        if (!opened) Sleep(20);
    }
    if (!opened) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_HDROP, memory) != nullptr;
    CloseClipboard();
    // After a successful hand-over the system owns the block; freeing it then would leave the
    // clipboard a dead handle.
    if (!set) GlobalFree(memory);
    return set;
}

}  // namespace fw
