#include "output/show_in_folder.h"

#include <shlobj.h>
#include <shellapi.h>

namespace fw {

void ShowFileInFolder(HWND owner, const std::wstring& path) {
    if (path.empty()) return;
    PIDLIST_ABSOLUTE item = nullptr;
    if (SUCCEEDED(SHParseDisplayName(path.c_str(), nullptr, &item, 0, nullptr)) && item) {
        const HRESULT shown = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
        CoTaskMemFree(item);
        if (SUCCEEDED(shown)) return;
    }
    // A shell without the call (or a file it cannot parse any more) still
    // understands the explorer's own switch.
    const std::wstring parameters = L"/select,\"" + path + L"\"";
    ShellExecuteW(owner, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace fw
