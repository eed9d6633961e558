/*
 * Runs one table of wide-string paths through fw::IsValidFolderPath and compares each answer with
 * the one its row expects, so a new rule needs only a new row.
 */
#include <gtest/gtest.h>

#include "config/folder_path.h"

namespace {

TEST(FolderPath, AcceptsAbsoluteDriveAndUncPathsOnly) {
    // In the row with \x01 the literal is split before b, because b is a hex digit and would
    // otherwise be read as part of the escape. Backslashes are doubled, so four of them at the
    // start stand for the two of a UNC path.
    const struct {
        const wchar_t* path;
        bool valid;
    } cases[] = {
        {L"C:\\", true},
        {L"c:\\Users\\截图", true},
        {L"Z:\\a=b;c", true},
        {L"C:", false},
        {L"C:x", false},
        {L"C:/x", false},
        {L"1:\\x", false},
        {L"\u00c4:\\x", false},
        {L"relative\\x", false},
        {L"\\x", false},
        {L"", false},
        {L"C:\\a\x01" L"b", false},
        {L"C:\\a\x1f", false},
        {L"\\\\server\\share", true},
        {L"\\\\server\\share\\sub\\dir", true},
        {L"\\\\server\\...", true},
        {L"\\\\server\\", false},
        {L"\\\\server", false},
        {L"\\\\\\share", false},
        {L"\\\\.\\share", false},
        {L"\\\\..\\share", false},
        {L"\\\\?x\\share", true},
        {L"\\\\server\\.", false},
        {L"\\\\server\\..\\x", false},
        {L"\\\\.\\C:\\", false},
        {L"\\\\.\\PhysicalDrive0", false},
        {L"\\\\?\\C:\\x", true},
        {L"\\\\?\\C:", false},
        {L"\\\\?\\x", false},
        {L"\\\\?\\UNC\\srv\\share", true},
        {L"\\\\?\\UNC\\srv\\share\\x", true},
        {L"\\\\?\\UNC\\srv", false},
        {L"\\\\?\\UNC\\srv\\", false},
        {L"\\\\?\\UNC\\?\\share", false},
        {L"\\\\?\\UNC\\.\\share", false},
        {L"\\\\?\\UNC\\\\share", false},
        {L"\\\\?\\unc\\srv\\share", false},
    };
    for (const auto& c : cases) {
        // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row, and the
        // printed path tells which row it was.
        EXPECT_EQ(fw::IsValidFolderPath(c.path), c.valid) << testing::PrintToString(std::wstring(c.path));
    }
}

}  // namespace
