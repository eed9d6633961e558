/*
 * Checks where the settings file is placed: beside the executable when a probe file can be created
 * there, otherwise in a Fernwick folder under the user's local application data. Each test
 * prepares a real folder, asks for the path and then looks at what was left on disk. The fallback
 * tests work on the real per-user folder of the account that runs them.
 */
#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

#include "config/config.h"
#include "config/config_location.h"
#include "output/path_utils.h"
#include "support/test_support.h"

namespace {

std::wstring LocalAppData() {
    wchar_t base[MAX_PATH] = {};
    // EXPECT does not stop the helper; if the call fails, the zeroed buffer may give an empty path
    // and the comparisons that use it fail as well.
    EXPECT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base)));
    return base;
}

std::wstring PerUserIni() { return LocalAppData() + L"\\Fernwick\\Fernwick.ini"; }

// Has to match the resolver's own probe name exactly, or the stale file in the test below would
// not get in its way.
std::wstring ProbeName() { return L".Fernwick-write-" + std::to_wstring(GetCurrentProcessId()) + L".tmp"; }

bool IsDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(ConfigLocation, WritableFolderKeepsTheFileBesideTheExecutable) {
    fwtest::TempDir dir;
    EXPECT_EQ(fw::ResolveConfigPathFor(dir.path()), dir / L"Fernwick.ini");
    EXPECT_TRUE(fwtest::ListFiles(dir.path()).empty()) << "the probe is removed";

    const std::wstring exeDir = fw::ExecutableDirectory();
    EXPECT_EQ(fw::ResolveConfigPath(), exeDir + L"\\Fernwick.ini");
    EXPECT_TRUE(fwtest::ListFiles(exeDir, L".Fernwick-write-*").empty());
}

TEST(ConfigLocation, ReadOnlyFolderUsesThePerUserFolder) {
    const std::wstring readOnly = fwtest::EnvVar(L"FW_RO_DIR");
    if (readOnly.empty()) GTEST_SKIP() << "FW_RO_DIR is not set";
    // Removed only when empty, to show that the call creates it.
    RemoveDirectoryW((LocalAppData() + L"\\Fernwick").c_str());
    EXPECT_EQ(fw::ResolveConfigPathFor(readOnly), PerUserIni());
    EXPECT_TRUE(IsDirectory(LocalAppData() + L"\\Fernwick"));
}

TEST(ConfigLocation, ProbeFailuresUseThePerUserFolder) {
    fwtest::TempDir dir;
    // A probe left behind by an earlier process with this id makes the probe
    // fail; it is not ours to delete.
    fwtest::WriteFileBytes(dir / ProbeName(), "stale");
    EXPECT_EQ(fw::ResolveConfigPathFor(dir.path()), PerUserIni());
    EXPECT_TRUE(IsDirectory(LocalAppData() + L"\\Fernwick"));
    EXPECT_EQ(fwtest::ReadFileBytes(dir / ProbeName()), "stale");
    // A probe of another process id does not matter.
    fwtest::TempDir other;
    fwtest::WriteFileBytes(other / L".Fernwick-write-1.tmp", "");
    if (GetCurrentProcessId() != 1) {
        EXPECT_EQ(fw::ResolveConfigPathFor(other.path()), other / L"Fernwick.ini");
    }
    // A folder that does not exist cannot be written either.
    EXPECT_EQ(fw::ResolveConfigPathFor(dir / L"missing"), PerUserIni());
}

TEST(ConfigLocation, LongExecutableFolderPathsWork) {
    fwtest::TempDir dir;
    std::wstring folder = dir.path();
    // Each round adds 71 characters until the path has at least 300, beyond the 260 of MAX_PATH.
    // The extended-length form is needed to create folders that deep.
    while (folder.size() < 300) {
        folder += L"\\" + std::wstring(70, L'e');
        ASSERT_TRUE(CreateDirectoryW(fw::ExtendedLengthPath(folder).c_str(), nullptr));
    }
    EXPECT_EQ(fw::ResolveConfigPathFor(folder), folder + L"\\Fernwick.ini");
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(fw::ExtendedLengthPath(folder + L"\\*.tmp").c_str(), &data);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "the probe is removed";
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    // Removes the deepest folder first, since RemoveDirectoryW only takes empty ones, and stops at
    // the temporary folder itself.
    while (folder.size() > dir.path().size()) {
        RemoveDirectoryW(fw::ExtendedLengthPath(folder).c_str());
        folder = fw::ParentDirectory(folder);
    }
}

}  // namespace
