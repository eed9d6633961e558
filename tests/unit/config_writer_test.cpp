/*
 * Checks how a configuration becomes text, how that text reaches the disk, and that reading it
 * back gives an equal configuration. The ConfigText tests compare the text in memory; the
 * ConfigWriter tests write files, mostly in a temporary folder, and look at the bytes, the error
 * text and the folder listing. Writing goes through a temporary file that is then moved onto the
 * target, so the failure tests tell the two steps apart by the start of the message and look for
 * leftover temporary files. Random configurations come from the shared generator, which is checked
 * before its output is used.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>

#include "config/config.h"
#include "config/config_reader.h"
#include "config/config_writer.h"
#include "app/unique_handle.h"
#include "config/new_file.h"
#include "config_test_data.h"
#include "output/path_utils.h"
#include "support/test_support.h"

namespace {

using fw::Config;

// The byte-order mark stays in the result as its first unit, so it can be compared directly with
// ConfigFileText. An odd last byte is dropped by the division: 7 bytes give 3 units.
std::wstring FileText(const std::wstring& path) {
    const std::string bytes = fwtest::ReadFileBytes(path);
    std::wstring text(bytes.size() / 2, L'\0');
    memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

// Recognises the writer's temporary files by the .tmp- in their names. If the writer's naming
// changes, this has to follow, or the checks for an empty result would pass without testing
// anything.
std::vector<std::wstring> TemporaryFiles(const std::wstring& folder) {
    std::vector<std::wstring> found;
    for (const auto& name : fwtest::ListFiles(folder)) {
        if (name.find(L".tmp-") != std::wstring::npos) found.push_back(name);
    }
    return found;
}

class ConfigWriter : public testing::Test {
protected:
    fwtest::TempDir dir;
    // Built from dir, so dir has to stay declared above it: members are initialised in the order
    // of their declaration.
    std::wstring path = dir / L"Fernwick.ini";
};

TEST(ConfigText, DefaultConfigIsTheDocumentedText) {
    // Pins the whole text, including the order of the keys and the CRLF after the last line, so a
    // new key or a changed default has to be entered here too. Folder is filled in at run time
    // because its default is the directory of the running executable.
    const std::wstring expected = std::wstring(1, wchar_t(0xFEFF)) +
                                  L"[Fernwick]\r\n"
                                  L"Version=1\r\n"
                                  L"StartupTray=1\r\n"
                                  L"AutoRun=0\r\n"
                                  L"IncludeCursor=0\r\n"
                                  L"FullVirtual=0\r\n"
                                  L"FixedAbsolute=0\r\n"
                                  L"Snap=0\r\n"
                                  L"SaveMode=0\r\n"
                                  L"AfterCopy=0\r\n"
                                  L"Delay=3\r\n"
                                  L"DelayMode=0\r\n"
                                  L"RecordFps=15\r\n"
                                  L"RecordSeconds=60\r\n"
                                  L"Folder=" + fw::ExecutableDirectory() + L"\r\n"
                                  L"Pattern=shot_{yyyy}{MM}{dd}_{HH}{mm}{ss}_{fff}.png\r\n"
                                  L"Hotkey0=113,6\r\n"
                                  L"Hotkey1=114,6\r\n"
                                  L"Hotkey2=115,6\r\n"
                                  L"Hotkey3=0,0\r\n"
                                  L"Hotkey4=0,0\r\n"
                                  L"Hotkey5=0,0\r\n"
                                  L"Hotkey6=0,0\r\n"
                                  L"Hotkey7=0,0\r\n"
                                  L"FixedValid=0\r\n"
                                  L"FixedMode=0\r\n"
                                  L"FixedRect=0,0,0,0\r\n"
                                  L"Anchor=0,0,0,0\r\n"
                                  L"Identity=\r\n"
                                  L"Signature=\r\n"
                                  L"Dpi=0\r\n"
                                  L"Rotation=0\r\n";
    EXPECT_EQ(fw::ConfigFileText(Config()), expected);
}

// The writer puts down what the configuration holds without checking it: a Dpi of -7 is outside
// the range that BrokenReaderPromise allows and is still written as it is.
TEST(ConfigText, WritesSignedNumbersAndTextsAsHeld) {
    Config c;
    c.StartupTray = false;
    c.Snap = true;
    c.Delay = 10;
    c.Folder = L"\\\\nas\\a=b;c";
    c.Pattern = L"{mode}=1;2";
    c.Hotkeys[4] = {44, 0};
    c.FixedValid = true;
    c.FixedMode = true;
    c.FixedRect = {-1000000, -5, 0, 1000000};
    c.Anchor = {-1920, 0, 0, 1080};
    c.Identity = L"显示器 1";
    // Nothing is escaped, so the line becomes Signature==;# with the first equals sign as the
    // separator and the rest as the value.
    c.Signature = L"=;#";
    c.Dpi = -7;
    c.Rotation = -1;
    const std::wstring text = fw::ConfigFileText(c);
    // The line breaks on both sides make each search match a whole line; without them Delay=10
    // would also be found in Delay=100.
    for (const wchar_t* line :
         {L"\r\nStartupTray=0\r\n", L"\r\nSnap=1\r\n", L"\r\nDelay=10\r\n", L"\r\nFolder=\\\\nas\\a=b;c\r\n",
          L"\r\nPattern={mode}=1;2\r\n", L"\r\nHotkey4=44,0\r\n", L"\r\nFixedValid=1\r\n", L"\r\nFixedMode=1\r\n",
          L"\r\nFixedRect=-1000000,-5,0,1000000\r\n", L"\r\nAnchor=-1920,0,0,1080\r\n", L"\r\nIdentity=显示器 1\r\n",
          L"\r\nSignature==;#\r\n", L"\r\nDpi=-7\r\n"}) {
        EXPECT_NE(text.find(line), std::wstring::npos) << testing::PrintToString(std::wstring(line));
    }
    // Rotation is the last key, so its line must also end the text.
    EXPECT_TRUE(text.ends_with(L"\r\nRotation=-1\r\n"));
}

TEST_F(ConfigWriter, DefaultConfigRoundTripsFieldByField) {
    const Config original;
    // A marker value shows that a successful write leaves error alone, rather than clearing it.
    std::wstring error = L"untouched";
    ASSERT_TRUE(fw::WriteConfigFile(original, path, error));
    EXPECT_EQ(error, L"untouched");
    const std::wstring onDisk = FileText(path);
    EXPECT_EQ(onDisk, fw::ConfigFileText(original)) << "exact bytes, no terminating NUL";
    const Config read = fw::ReadConfigFile(path);
    // The single fields are compared before the whole object so that a failure names the field
    // that differs.
    EXPECT_EQ(read.StartupTray, original.StartupTray);
    EXPECT_EQ(read.Folder, original.Folder);
    EXPECT_EQ(read.Pattern, original.Pattern);
    EXPECT_EQ(read.Hotkeys, original.Hotkeys);
    EXPECT_EQ(read.Dpi, 0);
    EXPECT_EQ(read.Rotation, 0);
    EXPECT_EQ(read, original);
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
}

TEST_F(ConfigWriter, RandomValidConfigsRoundTrip) {
    int checked = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        // A fresh engine for each seed makes every configuration independent of the earlier ones,
        // so a seed named in a failure can be run alone.
        std::mt19937 random(seed);
        const Config original = fwtest::RandomValidConfig(random);
        // Checked before writing, so that a mistake in the generator is not taken for one in the
        // writer or the reader.
        ASSERT_EQ(fwtest::BrokenReaderPromise(original), "") << "generator, seed " << seed;
        std::wstring error;
        // The same path is used throughout, so from the second seed on each write also replaces an
        // existing file.
        ASSERT_TRUE(fw::WriteConfigFile(original, path, error)) << "seed " << seed;
        const Config read = fw::ReadConfigFile(path);
        ASSERT_EQ(read, original) << "seed " << seed << "\n" << testing::PrintToString(fw::ConfigFileText(original));
        ++checked;
    }
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
    std::cout << "[ config ] " << checked << " random configurations round-tripped\n";
}

TEST_F(ConfigWriter, ReplacesAnExistingFile) {
    // The old content is far longer than the new text, so any tail left over from it would show in
    // the comparison below.
    fwtest::WriteFileBytes(path, std::string(500000, 'z'));
    Config c;
    c.Snap = true;
    std::wstring error;
    ASSERT_TRUE(fw::WriteConfigFile(c, path, error));
    EXPECT_EQ(FileText(path), fw::ConfigFileText(c));
    EXPECT_EQ(fw::ReadConfigFile(path), c);
    EXPECT_EQ(fwtest::ListFiles(dir.path()), std::vector<std::wstring>{L"Fernwick.ini"});
}

TEST_F(ConfigWriter, FailuresReportTheStepAndLeaveNothingBehind) {
    std::wstring error;
    // The temporary file cannot be created in a folder that does not exist.
    EXPECT_FALSE(fw::WriteConfigFile(Config(), dir / L"missing\\Fernwick.ini", error));
    // This prefix belongs to the step that writes the temporary file; the one expected further
    // down belongs to the move onto the target.
    EXPECT_EQ(error, L"配置写入失败：" + fw::WindowsErrorText(ERROR_PATH_NOT_FOUND));

    // The move fails while another program holds the file open without
    // sharing it; the file keeps its content.
    fwtest::WriteFileBytes(path, "old");
    {
        // The share mode of 0 denies others reading, writing and deleting, so the file cannot be
        // replaced while holder lives. The block around it ends that before the content is read,
        // because the read would be refused too.
        fw::UniqueHandle holder(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        error.clear();
        EXPECT_FALSE(fw::WriteConfigFile(Config(), path, error));
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind(L"配置发布失败：", 0), 0u) << testing::PrintToString(error);
        EXPECT_GT(error.size(), std::wstring(L"配置发布失败：").size()) << "the system's text follows";
    }
    EXPECT_EQ(fwtest::ReadFileBytes(path), "old");

    // The move fails onto a folder of the same name.
    const std::wstring folderTarget = dir / L"Folder.ini";
    // The parent folder exists and is writable, so the temporary file can be created and only the
    // move meets the obstacle.
    ASSERT_TRUE(CreateDirectoryW(folderTarget.c_str(), nullptr));
    error.clear();
    EXPECT_FALSE(fw::WriteConfigFile(Config(), folderTarget, error));
    EXPECT_EQ(error.rfind(L"配置发布失败：", 0), 0u) << testing::PrintToString(error);

    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
}

TEST_F(ConfigWriter, ReadOnlyFileIsNotReplaced) {
    // Wine renames over read-only files; Windows refuses, as the writer expects.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) GTEST_SKIP() << "Wine replaces read-only files";
    fwtest::WriteFileBytes(path, "old");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    std::wstring error;
    EXPECT_FALSE(fw::WriteConfigFile(Config(), path, error));
    EXPECT_EQ(error.rfind(L"配置发布失败：", 0), 0u) << testing::PrintToString(error);
    EXPECT_EQ(fwtest::ReadFileBytes(path), "old");
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
    // Windows does not delete a file with the read-only attribute, so it is cleared for the
    // cleanup. The checks since it was set are EXPECTs, which do not return early, so this line is
    // reached when they fail.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ConfigWriter, ReadOnlyFolderFailsAtTheTemporaryFile) {
    // The variable must name an existing folder in which creating files is denied. The test does
    // not set one up itself.
    const std::wstring readOnly = fwtest::EnvVar(L"FW_RO_DIR");
    if (readOnly.empty()) GTEST_SKIP() << "FW_RO_DIR is not set";
    std::wstring error;
    EXPECT_FALSE(fw::WriteConfigFile(Config(), readOnly + L"\\Fernwick.ini", error));
    EXPECT_EQ(error, L"配置写入失败：" + fw::WindowsErrorText(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(TemporaryFiles(readOnly).empty());
}

TEST_F(ConfigWriter, PathsLongerThan260CharactersWork) {
    std::wstring folder = dir.path();
    // Each round adds 61 characters and one level, since CreateDirectoryW creates only the last
    // part of a path. Starting from 50 characters, five rounds give 355.
    while (folder.size() < 300) {
        folder += L"\\" + std::wstring(60, L'd');
        ASSERT_TRUE(CreateDirectoryW(fw::ExtendedLengthPath(folder).c_str(), nullptr));
    }
    // The plain path goes to the writer and the reader, so they must cope with the length
    // themselves. Only the test's own Windows calls use ExtendedLengthPath.
    const std::wstring longPath = folder + L"\\Fernwick.ini";
    ASSERT_GT(longPath.size(), 260u);
    std::mt19937 random(7);
    const Config original = fwtest::RandomValidConfig(random);
    std::wstring error;
    ASSERT_TRUE(fw::WriteConfigFile(original, longPath, error)) << testing::PrintToString(error);
    EXPECT_EQ(fw::ReadConfigFile(longPath), original);
    Config second = original;
    // One changed field makes the second text differ, so the read below proves that the long path
    // was really replaced.
    second.Snap = !second.Snap;
    ASSERT_TRUE(fw::WriteConfigFile(second, longPath, error)) << "replacing";
    EXPECT_EQ(fw::ReadConfigFile(longPath), second);
    DeleteFileW(fw::ExtendedLengthPath(longPath).c_str());
    // Removes the innermost folder first, because RemoveDirectoryW accepts only empty ones, and
    // stops at the temporary folder itself.
    while (folder.size() > dir.path().size()) {
        RemoveDirectoryW(fw::ExtendedLengthPath(folder).c_str());
        folder = fw::ParentDirectory(folder);
    }
}

TEST_F(ConfigWriter, WriteNewFileCreatesOnlyNewFiles) {
    const std::string content = "content";
    ASSERT_TRUE(fw::WriteNewFile(path, content.data(), static_cast<uint32_t>(content.size())));
    EXPECT_EQ(fwtest::ReadFileBytes(path), content);

    // Cleared before the call so that a code left by an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(fw::WriteNewFile(path, "other", 5));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(fwtest::ReadFileBytes(path), content) << "an existing file is never touched";

    SetLastError(0);
    EXPECT_FALSE(fw::WriteNewFile(dir / L"missing\\x", "x", 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    SetLastError(0);
    // A null pointer with a size above zero is refused and leaves no file, whereas null with size
    // 0 below is valid and creates an empty one.
    EXPECT_FALSE(fw::WriteNewFile(dir / L"nothing", nullptr, 4));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(fwtest::FileExists(dir / L"nothing"));

    const std::wstring empty = dir / L"empty";
    ASSERT_TRUE(fw::WriteNewFile(empty, nullptr, 0));
    EXPECT_TRUE(fwtest::FileExists(empty));
    EXPECT_EQ(fwtest::ReadFileBytes(empty), "");
}

}  // namespace
