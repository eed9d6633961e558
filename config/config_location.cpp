#include "config/config_location.h"

#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

#include "config/config.h"
#include "config/new_file.h"
#include "output/path_utils.h"

namespace fw {
namespace {

constexpr const wchar_t* kConfigFileName = L"Fernwick.ini";

// Whether a new file can be created in the folder. The probe is removed at
// once; only its creation matters.
bool CanCreateFileIn(const std::wstring& directory) {
    const std::wstring probe =
        JoinPath(directory, L".Fernwick-write-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");
    if (!WriteNewFile(probe, nullptr, 0)) return false;
    DeleteFileW(ExtendedLengthPath(probe).c_str());
    return true;
}

}  // namespace

std::wstring PerUserConfigDirectory() {
    wchar_t base[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base)))
        throw std::runtime_error("configuration directory unavailable");
    const std::wstring directory = JoinPath(base, L"Fernwick");
    CreateDirectoryW(directory.c_str(), nullptr);  // an existing folder is fine
    return directory;
}

std::wstring ResolveConfigPathFor(const std::wstring& executableDirectory) {
    if (CanCreateFileIn(executableDirectory)) return JoinPath(executableDirectory, kConfigFileName);
    return JoinPath(PerUserConfigDirectory(), kConfigFileName);
}

std::wstring ResolveConfigPath() { return ResolveConfigPathFor(ExecutableDirectory()); }

}  // namespace fw
