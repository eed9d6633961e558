/*
 * Handles a save folder that may not exist yet. OfferMissingFolder runs first: it asks only when
 * FolderIsMissing is sure nothing is there, then lets CreateFolderWithParents build the path from
 * the top down.
 */
#include "ui/settings_folder.h"

#include "app/message_boxes.h"
#include "config/config.h"
#include "config/folder_path.h"
#include "output/path_utils.h"

namespace fw {

const wchar_t* const kCreateFolderQuestion = L"文件夹不存在，是否创建？";

namespace {

bool IsDirectory(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Stopping at three characters keeps a root such as "C:\" whole, while "C:\a\\" becomes "C:\a".
std::wstring WithoutTrailingSeparators(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

}  // namespace

std::wstring BrowseStartFolder(const std::wstring& field) {
    if (IsValidFolderPath(field) && IsDirectory(field)) return field;
    return ExecutableDirectory();
}

int CALLBACK BrowseStartCallback(HWND dialog, UINT message, LPARAM, LPARAM lpData) {
    // TRUE tells the dialog that lpData is a path string, not an item list.
    if (message == BFFM_INITIALIZED && lpData) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, lpData);
    return 0;
}

bool FolderIsMissing(const std::wstring& folder) {
    if (folder.find_first_of(L"\r\n") != std::wstring::npos || !IsValidFolderPath(folder)) return false;
    const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(folder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    // Other errors, such as denied access, do not prove absence, so no creation is offered for
    // them.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool CreateFolderWithParents(const std::wstring& folder) {
    const std::wstring path = WithoutTrailingSeparators(folder);
    if (IsDirectory(path)) return true;
    const std::wstring parent = ParentDirectory(path);
    // A root (or a share) has no parent to make: its absence is final.
    if (!parent.empty() && parent != path && parent.size() < path.size() && !IsDirectory(parent) &&
        !CreateFolderWithParents(parent)) {
        return false;
    }
    if (CreateDirectoryW(ExtendedLengthPath(path).c_str(), nullptr)) return true;
    // Someone else may have made the folder since the check; a file of that name still counts as
    // failure.
    return GetLastError() == ERROR_ALREADY_EXISTS && IsDirectory(path);
}

bool OfferMissingFolder(HWND window, int fieldId, const std::wstring& folder) {
    if (!FolderIsMissing(folder)) return true;
    if (!AskYesNo(kCreateFolderQuestion, window)) {
        HWND field = GetDlgItem(window, fieldId);
        SetFocus(field);
        SendMessageW(field, EM_SETSEL, 0, -1);
        return false;
    }
    if (CreateFolderWithParents(folder)) return true;
    ShowInfo(L"无法创建文件夹：" + WindowsErrorText(GetLastError()), window);
    return false;
}

}  // namespace fw
