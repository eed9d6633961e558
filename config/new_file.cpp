#include "config/new_file.h"

#include <windows.h>

#include "output/path_utils.h"

namespace fw {

bool WriteNewFile(const std::wstring& path, const void* data, uint32_t size) {
    if (!data && size != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::wstring longPath = ExtendedLengthPath(path);
    HANDLE file = CreateFileW(longPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;

    // The handle is closed explicitly below because a failing close must be
    // reported: on some file systems it is where a deferred write fails.
    DWORD error = ERROR_SUCCESS;
    static const char kNothing = 0;
    DWORD written = 0;
    if (!WriteFile(file, data ? data : &kNothing, size, &written, nullptr)) {
        error = GetLastError();
    } else if (written != size) {
        error = ERROR_WRITE_FAULT;
    } else if (!FlushFileBuffers(file)) {
        error = GetLastError();
    }
    if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
    if (error == ERROR_SUCCESS) return true;

    DeleteFileW(longPath.c_str());
    SetLastError(error);
    return false;
}

}  // namespace fw
