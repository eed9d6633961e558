// Text that the configuration file cannot hold is refused wherever it could
// enter: the pattern, the folder and, as a last guard, the file writer.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include "config/config.h"
#include "config/config_reader.h"
#include "config/config_writer.h"
#include "config/file_name_pattern.h"
#include "config/folder_path.h"
#include "config/utf16_text.h"
#include "output/path_utils.h"
#include "support/test_support.h"
#include "ui/settings_logic.h"

namespace {

// Literals are split after an escape where a letter such as b follows, because b is a hexadecimal
// digit and would become part of the escape. The NUL row gives its length of 3, as the text would
// otherwise end after the first character.
const struct {
    const char* name;
    std::wstring text;
    bool wellFormed;
} kTexts[] = {
    {"plain", L"shots", true},
    {"Chinese", L"截图", true},
    {"a pair", std::wstring(L"a\xD83D\xDE00" L"b"), true},
    {"two pairs", std::wstring(L"\xD83D\xDE00\xD83D\xDE01"), true},
    {"a lone high surrogate inside", std::wstring(L"a\xD83D" L"b"), false},
    {"a lone high surrogate at the end", std::wstring(L"ab\xD83D"), false},
    {"a lone low surrogate", std::wstring(L"a\xDE00" L"b"), false},
    {"a low before a high", std::wstring(L"\xDE00\xD83D"), false},
    {"two highs", std::wstring(L"\xD83D\xD83D\xDE00"), false},
    {"a pair and a lone low", std::wstring(L"\xD83D\xDE00\xDE00"), false},
    {"NUL", std::wstring(L"a\0b", 3), false},
};

// ExpandPattern refuses a pattern by throwing std::runtime_error. Any other exception passes
// through and fails the test instead of counting as a refusal.
bool PatternAccepted(const std::wstring& pattern) {
    try {
        fw::ExpandPattern(pattern, fw::PatternSampleValues(10, 10));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(Utf16Text, OnlyWellFormedTextIsStored) {
    const fwtest::TempDir dir;
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fw::IsWellFormedUtf16(c.text), c.wellFormed);
        EXPECT_EQ(PatternAccepted(L"shot_" + c.text), c.wellFormed);
        EXPECT_EQ(fw::IsValidFolderPath(L"C:\\" + c.text), c.wellFormed);

        // The settings window refuses with the field's own message.
        fw::Config working;
        working.Folder = dir.path();
        working.Pattern = L"shot_" + c.text;
        EXPECT_EQ(fw::SettingsInputError(working), c.wellFormed ? L"" : fw::kPatternRejectedText);
        // The pattern is checked before the folder, so it must be valid again or its message would
        // hide the folder's.
        working.Pattern = fw::kDefaultPattern;
        working.Folder = dir.path() + L"\\" + c.text;
        // Well-formed text is left out here: the folder it names does not exist in the temporary
        // directory and would be refused for that reason.
        if (!c.wellFormed) {
            EXPECT_EQ(fw::SettingsInputError(working), fw::kFolderRejectedText);
        }

        // The writer keeps the old file rather than one the reader would refuse.
        const std::wstring path = dir / L"Fernwick.ini";
        fwtest::WriteFileBytes(path, "old");
        fw::Config config;
        config.Identity = c.text;
        std::wstring error;
        EXPECT_EQ(fw::WriteConfigFile(config, path, error), c.wellFormed);
        if (c.wellFormed) {
            EXPECT_EQ(fw::ReadConfigFile(path).Identity, c.text);
        } else {
            EXPECT_EQ(error, L"配置写入失败：" + fw::WindowsErrorText(ERROR_INVALID_DATA));
            EXPECT_EQ(fwtest::ReadFileBytes(path), "old");
        }
        // Whether the write succeeded or was refused, no temporary file may stay beside the
        // configuration.
        EXPECT_EQ(fwtest::ListFiles(dir.path()), std::vector<std::wstring>{L"Fernwick.ini"});
    }
}

// The reader refuses a file above its size limit as a whole; the writer
// refuses to produce one.
TEST(Utf16Text, TheWriterRefusesAFileTooLargeToBeRead) {
    const fwtest::TempDir dir;
    const std::wstring path = dir / L"Fernwick.ini";
    fw::Config config;
    const size_t fixedUnits = fw::ConfigFileText(config).size();
    // The file takes two bytes for each UTF-16 unit, so half the byte limit less the units of the
    // other text is the longest Identity that still fits.
    const size_t room = fw::kMaxConfigFileBytes / 2 - fixedUnits;
    // The lengths lie on both sides of the limit: room fills the file exactly, and room + 1 is two
    // bytes too many.
    for (const size_t extra : {room - 1, room, room + 1, room + 40000}) {
        SCOPED_TRACE(extra);
        fwtest::WriteFileBytes(path, "old");
        config.Identity = std::wstring(extra, L'x');
        // Measured from the text itself, so the next check confirms that the room worked out above
        // is right before the writer is judged by it.
        const bool fits = fw::ConfigFileText(config).size() * 2 <= fw::kMaxConfigFileBytes;
        EXPECT_EQ(fits, extra <= room);
        std::wstring error;
        EXPECT_EQ(fw::WriteConfigFile(config, path, error), fits);
        if (fits) {
            // The reader must accept what the writer let through, even at exactly the limit; a
            // stricter limit on either side would show here.
            EXPECT_EQ(fw::ReadConfigFile(path).Identity, config.Identity);
        } else {
            EXPECT_EQ(error, L"配置写入失败：" + fw::WindowsErrorText(ERROR_INVALID_DATA));
            EXPECT_EQ(fwtest::ReadFileBytes(path), "old");
        }
    }
}

}  // namespace
