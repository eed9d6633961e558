/*
 * Tests saving an image in memory as a named PNG on disk. Pure path and name helpers are checked
 * on their own, the encoder by reading its file back with WIC, and whole saves by their outcome,
 * their error text and the files left in the folder. A save writes under a temporary name and then
 * moves that file to its target, so a failure can come before the move or from it, and the outcome
 * differs. Encoding and decoding go through RunInMta; tests that need a fixed tick or drive type
 * replace one function of a PublishSystem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/mta_thread.h"
#include "output/path_utils.h"
#include "output/png_encoder.h"
#include "output/png_file_publish.h"
#include "output/win32_hresult.h"
#include "support/test_support.h"
#include "support/wic_png_reader.h"

namespace {

using fwtest::RunInMta;

// The message texts are spelled out here instead of being taken from the program, so a changed
// wording fails the tests. The create and write messages are followed by the folder, the save
// message by the full target path.
const std::wstring kEncodeFailed = L"PNG 编码失败：";
const std::wstring kCreateFailed = L"无法在文件夹中创建文件：";
const std::wstring kWriteFailed = L"无法在文件夹中写入文件：";
const std::wstring kSaveFailed = L"文件保存失败：";

// Wraps the Win32 code as an HRESULT before asking for its text. Failures before the move are
// expected in this form, while a failed move is expected with the text of the bare Win32 code.
std::wstring SystemText(DWORD win32) { return fw::WindowsErrorText(uint32_t(fw::HresultFromWin32(win32))); }
// Unlike the other prefixes this one ends its own line and is followed directly by the system
// text, with no path in between.
const std::wstring kRemoteUncertain = L"保存结果待核验：请先检查目标文件，确认后再重试。\r\n";
const std::wstring kTooManyNames = L"同名文件过多，请更换目录或文件名。";

// The same seed gives the same pixels on every run, because the output of std::mt19937 is fixed by
// the standard. The noise hardly compresses, which the full-disk test depends on.
fw::ImagePtr RandomImage(int32_t width, int32_t height, uint32_t seed) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    std::mt19937 random(seed);
    // One draw fills one pixel: the low three bytes become the colour channels and the top byte is
    // dropped. Alpha stays 255, so comparisons made with these images cover opaque pixels only.
    for (size_t i = 0; i < image->pixels.size(); i += 4) {
        const uint32_t value = random();
        image->pixels[i + 0] = uint8_t(value);
        image->pixels[i + 1] = uint8_t(value >> 8);
        image->pixels[i + 2] = uint8_t(value >> 16);
        image->pixels[i + 3] = 255;
    }
    return image;
}

// The size comparison must come first: std::equal takes its length from bgra alone and would read
// past the end of the image if the decoded buffer were longer.
bool SamePixels(const fw::Image& image, const std::vector<uint8_t>& bgra) {
    return bgra.size() == image.pixels.size() && std::equal(bgra.begin(), bgra.end(), image.pixels.begin());
}

// Takes a copy, so the caller's list keeps its order. Folder listings are compared sorted on both
// sides because the order of a listing is not part of what is tested.
std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The pattern matches the prefix that TemporaryFileName gives its names, whatever the numbers
// after it are.
std::vector<std::wstring> TemporaryFiles(const std::wstring& folder) {
    return fwtest::ListFiles(folder, L".Fernwick-*");
}

// WIC is a COM API, so the save runs where COM is initialised. Capturing by reference is fine here
// because the outcome is returned only after the lambda has run.
fw::SaveOutcome Save(const fw::SaveRequest& request) {
    return RunInMta([&] { return fw::SavePngFile(request); });
}

// For tests that replace a system function. They start from PublishSystem::Real() and change one
// member, so the rest of the save still works on real files.
fw::SaveOutcome Save(const fw::SaveRequest& request, const fw::PublishSystem& system) {
    return RunInMta([&] { return fw::SavePngFile(request, system); });
}

fwtest::DecodedPng Decode(const std::wstring& path) {
    return RunInMta([&] { return fwtest::ReadPngWithWic(path); });
}

// --- pure helpers ------------------------------------------------------------

TEST(NumberedTargetPath, NumbersBeforeTheExtensionWithAtLeastThreeDigits) {
    // Number 0 means the plain name. Smaller numbers are padded, so 42 becomes 042, while 1000
    // keeps its four digits instead of being cut to three.
    const struct {
        int n;
        const wchar_t* expected;
    } cases[] = {
        {0, L"C:\\shots\\shot.png"},        {1, L"C:\\shots\\shot_001.png"},  {42, L"C:\\shots\\shot_042.png"},
        {999, L"C:\\shots\\shot_999.png"}, {1000, L"C:\\shots\\shot_1000.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::NumberedTargetPath(L"C:\\shots\\shot.png", c.n), c.expected) << c.n;
}

// The second case uses the largest value of the process, sequence and tick fields: a signed
// conversion would print -1 there, and a 32-bit one would shorten the sequence.
TEST(TemporaryFileName, PlainDecimalNumbersFullWidth) {
    EXPECT_EQ(fw::TemporaryFileName(4242, 7, 123, 0), L".Fernwick-4242-7-123-0.tmp");
    EXPECT_EQ(fw::TemporaryFileName(0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFu, 99),
              L".Fernwick-4294967295-18446744073709551615-4294967295-99.tmp");
}

// The network paths without a drive letter are paired with DRIVE_FIXED on purpose: the expected
// answer can then come only from the form of the path, not from the lookup.
TEST(IsRemoteTarget, UncPathsAndNetworkDrivesAreRemote) {
    const struct {
        const wchar_t* path;
        UINT driveType;
        bool remote;
    } cases[] = {
        {L"\\\\server\\share\\shot.png", DRIVE_FIXED, true},
        {L"\\\\?\\UNC\\server\\share\\shot.png", DRIVE_FIXED, true},
        {L"N:\\shots\\shot.png", DRIVE_REMOTE, true},
        {L"C:\\shots\\shot.png", DRIVE_FIXED, false},
        {L"E:\\shot.png", DRIVE_REMOVABLE, false},
        {L"Q:\\shot.png", DRIVE_NO_ROOT_DIR, false},
        {L"R:\\shot.png", DRIVE_UNKNOWN, false},
        // The extended-length form of a local folder is still that drive.
        {L"\\\\?\\C:\\shots\\shot.png", DRIVE_FIXED, false},
        {L"\\\\?\\N:\\shots\\shot.png", DRIVE_REMOTE, true},
        {L"\\\\?\\unc\\server\\share\\shot.png", DRIVE_FIXED, true},
    };
    for (const auto& c : cases) {
        // Starts empty for each case, so it stays empty unless the lookup is really called.
        std::wstring asked;
        const bool remote = fw::IsRemoteTarget(c.path, [&](const std::wstring& root) {
            asked = root;
            return c.driveType;
        });
        EXPECT_EQ(remote, c.remote) << testing::PrintToString(std::wstring(c.path));
        // Only the drive root is asked about, and never for a UNC path.
        const std::wstring path(c.path);
        // Strips the four-character extended prefix before looking for a drive letter.
        // \\?\N:\shots\shot.png becomes N:\shots\shot.png and the expected root is N:\, while
        // \\?\UNC\server leaves UNC\server, whose second character is no colon, so no lookup is
        // expected.
        const bool extended = path.rfind(L"\\\\?\\", 0) == 0;
        const std::wstring plain = extended ? path.substr(4) : path;
        if (plain[0] != L'\\' && plain[1] == L':') {
            EXPECT_EQ(asked, plain.substr(0, 3)) << testing::PrintToString(path);
        } else {
            EXPECT_TRUE(asked.empty()) << testing::PrintToString(path);
        }
    }
}

TEST(JoinPath, NeverDoublesTheSeparator) {
    // A forward slash at the end counts as a separator too and is kept as typed. A bare E: must
    // gain a backslash, since Windows reads E:a.png as relative to the current folder of that
    // drive.
    const struct {
        const wchar_t* directory;
        const wchar_t* joined;
    } cases[] = {
        {L"C:\\shots", L"C:\\shots\\a.png"},
        {L"C:\\shots\\", L"C:\\shots\\a.png"},
        {L"E:\\", L"E:\\a.png"},
        {L"E:", L"E:\\a.png"},
        {L"C:/shots/", L"C:/shots/a.png"},
        {L"\\\\server\\share\\", L"\\\\server\\share\\a.png"},
        {L"\\\\?\\C:\\", L"\\\\?\\C:\\a.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::JoinPath(c.directory, L"a.png"), c.joined) << testing::PrintToString(std::wstring(c.directory));
    }
}

// A folder typed with its trailing backslash is where the file lands, under
// the same name as without it.
TEST(SavePngFile, FolderWithTrailingSeparatorPublishes) {
    fwtest::TempDir dir;
    fw::SaveRequest request;
    request.sequence = 1;
    request.image = RandomImage(4, 3, 9);
    // The added backslash makes the folder end in a separator. The path expected below is built
    // without it, so a doubled separator would show in outcome.path.
    request.target = fw::JoinPath(dir.path() + L"\\", L"trailing.png");
    const fw::SaveOutcome outcome = RunInMta([&] { return fw::SavePngFile(request); });
    ASSERT_TRUE(outcome.published) << testing::PrintToString(outcome.error);
    EXPECT_EQ(outcome.path, dir / L"trailing.png");
    EXPECT_TRUE(fwtest::FileExists(dir / L"trailing.png"));
}

// --- encoding ------------------------------------------------------------------

TEST(EncodePngToNewFile, RoundTripsEveryPixelAs32BitBgraAt96Dpi) {
    fwtest::TempDir dir;
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {3, 7}, {7, 3}, {37, 23}, {257, 5}, {640, 481}};
    uint32_t seed = 1;
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // The seed is raised here, before the file name is built from it, so the first file is
        // round-2.png. Each size gets its own name, which matters because the encoder refuses a
        // file that exists.
        const fw::ImagePtr image = RandomImage(size.width, size.height, seed++);
        const std::wstring path = dir / (L"round-" + std::to_wstring(seed) + L".png");
        bool created = false;
        const HRESULT hr = RunInMta([&] { return fw::EncodePngToNewFile(*image, path, created); });
        ASSERT_EQ(hr, S_OK);
        EXPECT_TRUE(created);

        // The header is read from the file's own bytes, because a decoder may convert pixels and
        // hide which depth and colour type were stored.
        const fwtest::PngHeader header = fwtest::ReadPngHeader(fwtest::ReadFileBytes(path));
        EXPECT_EQ(header.width, uint32_t(size.width));
        EXPECT_EQ(header.height, uint32_t(size.height));
        EXPECT_EQ(header.bitDepth, 8);
        EXPECT_EQ(header.colourType, 6);  // truecolour with alpha

        const fwtest::DecodedPng png = Decode(path);
        ASSERT_EQ(png.hr, S_OK);
        EXPECT_TRUE(png.isPng);
        EXPECT_EQ(png.width, UINT(size.width));
        EXPECT_EQ(png.height, UINT(size.height));
        // PNG stores its density in whole pixels per metre, so 96 dpi cannot be exact: 3780 per
        // metre reads back as about 96.012 dpi, within the tolerance.
        EXPECT_NEAR(png.dpiX, 96.0, 0.05);
        EXPECT_NEAR(png.dpiY, 96.0, 0.05);
        EXPECT_TRUE(SamePixels(*image, png.bgra));
    }
}

TEST(EncodePngToNewFile, NeverOpensAnExistingFileAndReportsWhetherItCreatedOne) {
    fwtest::TempDir dir;
    const fw::ImagePtr image = RandomImage(4, 4, 9);
    const std::wstring existing = dir / L"existing.png";
    fwtest::WriteFileBytes(existing, "keep");
    const struct {
        const char* name;
        std::wstring path;
        HRESULT expected;
    } cases[] = {
        {"existing file", existing, fw::HresultFromWin32(ERROR_FILE_EXISTS)},
        {"missing folder", dir / L"missing\\new.png", fw::HresultFromWin32(ERROR_PATH_NOT_FOUND)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true, the opposite of the expected value, so an encoder that returned early
        // without setting it would fail the check.
        bool created = true;
        const HRESULT hr = RunInMta([&] { return fw::EncodePngToNewFile(*image, c.path, created); });
        EXPECT_FALSE(created);
        // Either code for an existing file is accepted; the missing folder has to give exactly its
        // one code.
        if (c.expected == fw::HresultFromWin32(ERROR_FILE_EXISTS)) {
            EXPECT_TRUE(hr == c.expected || hr == fw::HresultFromWin32(ERROR_ALREADY_EXISTS)) << std::hex << hr;
        } else {
            EXPECT_EQ(hr, c.expected);
        }
    }
    EXPECT_EQ(fwtest::ReadFileBytes(existing), "keep");
}

// --- publishing ------------------------------------------------------------------

struct PublishCase {
    const char* name;
    std::vector<std::wstring> existing;  // files in the folder before the save ("old" inside)
    bool replace;
    bool autoNumber;
    bool published;
    std::wstring path;                   // expected outcome path, relative to the folder
    std::vector<std::wstring> errors;    // accepted error texts; empty for success
};

// Both ends are included and 0 is the plain name: Numbered(0, 41) gives 42 names, shot.png and
// shot_001.png to shot_041.png, so the next one to take is shot_042.png.
std::vector<std::wstring> Numbered(int first, int last) {
    std::vector<std::wstring> names;
    for (int n = first; n <= last; ++n) names.push_back(fw::NumberedTargetPath(L"shot.png", n));
    return names;
}

// "{target}" stands for the outcome path, known only once the folder exists.
std::vector<std::wstring> SaveFailedErrors() {
    // The move reports either code for an existing target, depending on the system.
    return {kSaveFailed + L"{target}\r\n" + fw::WindowsErrorText(ERROR_ALREADY_EXISTS),
            kSaveFailed + L"{target}\r\n" + fw::WindowsErrorText(ERROR_FILE_EXISTS)};
}

// The 8 is the length of the placeholder. A text without it, such as kTooManyNames, comes back
// unchanged.
std::wstring WithTarget(std::wstring text, const std::wstring& target) {
    const size_t at = text.find(L"{target}");
    if (at != std::wstring::npos) text.replace(at, 8, target);
    return text;
}

TEST(SavePngFile, PublishesCollidesNumbersAndReplacesAsAsked) {
    // The rows fix the order of the rules: numbering looks for the first untaken name and wins
    // over replace, and without either flag a taken name is an error. Numbers end at 999, so a
    // thousand taken names make the save fail.
    const std::vector<PublishCase> cases = {
        {"new name, numbering", {}, false, true, true, L"shot.png", {}},
        {"new name, no flags", {}, false, false, true, L"shot.png", {}},
        {"new name, replace", {}, true, false, true, L"shot.png", {}},
        {"taken, numbering", {L"shot.png"}, false, true, true, L"shot_001.png", {}},
        {"gap after 41, numbering", Numbered(0, 41), false, true, true, L"shot_042.png", {}},
        {"taken, numbering wins over replace", {L"shot.png"}, true, true, true, L"shot_001.png", {}},
        {"taken, replace", {L"shot.png"}, true, false, true, L"shot.png", {}},
        {"taken, no flags", {L"shot.png"}, false, false, false, L"shot.png", SaveFailedErrors()},
        {"only _999 left", Numbered(0, 998), false, true, true, L"shot_999.png", {}},
        {"all 1000 names taken", Numbered(0, 999), false, true, false, L"shot_999.png", {kTooManyNames}},
    };
    const fw::ImagePtr image = RandomImage(5, 3, 77);
    for (const PublishCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, since files from an earlier row would change which names are
        // taken.
        fwtest::TempDir dir;
        for (const std::wstring& name : c.existing) fwtest::WriteFileBytes(dir / name, "old");

        fw::SaveRequest request{42, image, dir / L"shot.png", c.replace, c.autoNumber};
        const fw::SaveOutcome outcome = Save(request);

        EXPECT_EQ(outcome.sequence, 42u);
        EXPECT_EQ(outcome.published, c.published);
        EXPECT_FALSE(outcome.uncertain);
        EXPECT_EQ(outcome.path, dir / c.path);
        if (c.errors.empty()) {
            EXPECT_EQ(outcome.error, L"");
        } else {
            std::vector<std::wstring> accepted;
            for (const std::wstring& e : c.errors) accepted.push_back(WithTarget(e, dir / c.path));
            EXPECT_NE(std::find(accepted.begin(), accepted.end(), outcome.error), accepted.end())
                << testing::PrintToString(outcome.error);
        }

        // Nothing but the earlier files and, after a success, the new one.
        std::vector<std::wstring> expected = c.existing;
        // A replaced file is already in the list and must not be added a second time. Since the
        // whole folder is compared, a leftover temporary file fails the check as well.
        if (c.published && std::find(expected.begin(), expected.end(), c.path) == expected.end()) {
            expected.push_back(c.path);
        }
        EXPECT_EQ(Sorted(fwtest::ListFiles(dir.path())), Sorted(expected));
        for (const std::wstring& name : c.existing) {
            // Only a file that was really replaced may change. After a failed save even the target
            // must still hold its old bytes.
            if (c.published && name == c.path) continue;
            EXPECT_EQ(fwtest::ReadFileBytes(dir / name), "old") << testing::PrintToString(name);
        }
        if (c.published) {
            const fwtest::DecodedPng png = Decode(dir / c.path);
            ASSERT_EQ(png.hr, S_OK);
            EXPECT_TRUE(SamePixels(*image, png.bgra));
        }
    }
}

TEST(SavePngFile, SavingTheSameRequestAgainTakesTheNextNumber) {
    fwtest::TempDir dir;
    // The request stays the same for all three saves, so the next number can come only from the
    // files already in the folder.
    const fw::SaveRequest request{1, RandomImage(2, 2, 5), dir / L"pattern.png", false, true};
    const wchar_t* expected[] = {L"pattern.png", L"pattern_001.png", L"pattern_002.png"};
    for (const wchar_t* name : expected) {
        const fw::SaveOutcome outcome = Save(request);
        EXPECT_TRUE(outcome.published);
        EXPECT_EQ(outcome.path, dir / name);
    }
    // The braces hold two pointers into the array, which makes this the iterator-range
    // constructor: a vector of the three names, not of two strings.
    EXPECT_EQ(Sorted(fwtest::ListFiles(dir.path())), Sorted({expected, expected + 3}));
}

// The message names the step that failed: a folder that refuses the file is
// not an encoding problem.
TEST(SavePngFile, FailsWithoutLeavingFilesAndNamesWhatFailed) {
    fwtest::TempDir dir;
    const fw::ImagePtr image = RandomImage(3, 3, 3);
    // The missing folder is named in its message, without the file name. The null image is
    // reported as an encoding failure with E_POINTER and names no folder.
    const struct {
        const char* name;
        fw::SaveRequest request;
        std::wstring error;
    } cases[] = {
        {"missing folder", {5, image, dir / L"missing\\shot.png", false, true},
         kCreateFailed + (dir / L"missing") + L"\r\n" + SystemText(ERROR_PATH_NOT_FOUND)},
        {"no image", {5, nullptr, dir / L"shot.png", false, true},
         kEncodeFailed + fw::WindowsErrorText(uint32_t(E_POINTER))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fw::SaveOutcome outcome = Save(c.request);
        EXPECT_EQ(outcome.sequence, 5u);
        EXPECT_FALSE(outcome.published);
        EXPECT_FALSE(outcome.uncertain);
        // Both cases fail before there is a file to move, so no target is reported. A failed move,
        // in contrast, leaves the target in outcome.path.
        EXPECT_EQ(outcome.path, L"");
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(fwtest::ListFiles(dir.path()), std::vector<std::wstring>());
    }
}

// A read-only mount: the system refuses the new file itself.
TEST(SavePngFile, UnwritableFolderIsNamedAsTheFolderThatRefusedTheFile) {
    const std::wstring folder = fwtest::EnvVar(L"FW_RO_DIR");
    if (folder.empty()) GTEST_SKIP() << "FW_RO_DIR is not set";
    // This folder comes from outside and may already hold files, so the test compares it with its
    // earlier listing instead of expecting it to be empty.
    const std::vector<std::wstring> before = Sorted(fwtest::ListFiles(folder));
    const fw::SaveOutcome outcome = Save({6, RandomImage(2, 2, 6), folder + L"\\shot.png", false, true});
    EXPECT_FALSE(outcome.published);
    EXPECT_EQ(outcome.error, kCreateFailed + folder + L"\r\n" + SystemText(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Sorted(fwtest::ListFiles(folder)), before);
}

// A small file system that fills up: the file is created, then writing it
// fails. Incompressible pixels make the PNG larger than the free space.
TEST(SavePngFile, AFolderThatRunsOutOfSpaceIsNamedAsTheFolderThatCouldNotBeWritten) {
    const std::wstring folder = fwtest::EnvVar(L"FW_FULL_DIR");
    if (folder.empty()) GTEST_SKIP() << "FW_FULL_DIR is not set";
    // 400 x 400 pixels with three random bytes each make about 480,000 bytes that barely shrink,
    // so the file system must have less free space than that.
    const fw::SaveOutcome outcome = Save({7, RandomImage(400, 400, 7), folder + L"\\shot.png", false, true});
    EXPECT_FALSE(outcome.published);
    EXPECT_EQ(outcome.path, L"");
    EXPECT_EQ(outcome.error, kWriteFailed + folder + L"\r\n" + SystemText(ERROR_DISK_FULL));
    // This also means that the folder has to be empty when the test starts.
    EXPECT_EQ(fwtest::ListFiles(folder), std::vector<std::wstring>()) << "the partial file is removed";
}

// Temporary names are fixed by process, sequence, tick and attempt: with the
// tick held still, a test can take the first names away.
TEST(SavePngFile, TriesAHundredTemporaryNamesBeforeGivingUp) {
    fw::PublishSystem system = fw::PublishSystem::Real();
    system.tickCount = [] { return DWORD(31337); };
    const fw::ImagePtr image = RandomImage(4, 2, 8);
    // Attempts are numbered from 0. With 4 names taken, attempt 4 succeeds; with 99 taken, only
    // the last one, number 99, is left; with 100 taken, none is.
    for (const int taken : {4, 99, 100}) {
        SCOPED_TRACE(taken);
        fwtest::TempDir dir;
        std::vector<std::wstring> blockers;
        for (int attempt = 0; attempt < taken; ++attempt) {
            // The name must match what the save will build: this process's id, the sequence 12 of
            // the request below, and the fixed tick.
            blockers.push_back(fw::TemporaryFileName(GetCurrentProcessId(), 12, 31337, attempt));
            fwtest::WriteFileBytes(dir / blockers.back(), "busy");
        }
        const fw::SaveOutcome outcome = Save({12, image, dir / L"shot.png", false, true}, system);
        std::vector<std::wstring> expected = blockers;
        if (taken < 100) {
            EXPECT_TRUE(outcome.published);
            EXPECT_EQ(outcome.error, L"");
            expected.push_back(L"shot.png");
        } else {
            EXPECT_FALSE(outcome.published);
            EXPECT_EQ(outcome.path, L"");
            // Running out of temporary names is reported as a failure to create a file in the
            // folder, again with either of the two codes for an existing file.
            const std::wstring exists = kCreateFailed + dir.path() + L"\r\n" + SystemText(ERROR_FILE_EXISTS);
            const std::wstring already = kCreateFailed + dir.path() + L"\r\n" + SystemText(ERROR_ALREADY_EXISTS);
            EXPECT_TRUE(outcome.error == exists || outcome.error == already) << testing::PrintToString(outcome.error);
        }
        EXPECT_EQ(Sorted(fwtest::ListFiles(dir.path())), Sorted(expected));
        // The files in the way belong to someone else as far as the save knows, so it must neither
        // overwrite nor delete them.
        for (const std::wstring& name : blockers) EXPECT_EQ(fwtest::ReadFileBytes(dir / name), "busy");
    }
}

TEST(SavePngFile, AFailedMoveOnANetworkDriveIsUncertain) {
    // A real failed move (the target exists, no replace) on a drive that the
    // lookup calls remote; the same move on a local drive is a plain failure.
    const fw::ImagePtr image = RandomImage(3, 2, 4);
    for (const UINT driveType : {UINT(DRIVE_REMOTE), UINT(DRIVE_FIXED)}) {
        SCOPED_TRACE(driveType);
        fwtest::TempDir dir;
        fwtest::WriteFileBytes(dir / L"shot.png", "old");
        fw::PublishSystem system = fw::PublishSystem::Real();
        std::wstring asked;
        // Only the answer about the drive is made up; the move itself still runs on the real
        // temporary folder. The root is recorded to check what was asked.
        system.driveType = [&](const std::wstring& root) {
            asked = root;
            return driveType;
        };
        const fw::SaveOutcome outcome = Save({3, image, dir / L"shot.png", false, false}, system);
        const bool remote = driveType == DRIVE_REMOTE;
        EXPECT_FALSE(outcome.published);
        EXPECT_EQ(outcome.uncertain, remote);
        EXPECT_EQ(outcome.path, dir / L"shot.png");
        // The first three characters are the drive root, such as C:\, so the temporary folder has
        // to be on a drive letter.
        EXPECT_EQ(asked, dir.path().substr(0, 3));
        // The uncertain message carries no path in its text, but outcome.path still names the
        // target to look at.
        const std::wstring prefix = remote ? kRemoteUncertain : kSaveFailed + (dir / L"shot.png") + L"\r\n";
        EXPECT_TRUE(outcome.error == prefix + fw::WindowsErrorText(ERROR_ALREADY_EXISTS) ||
                    outcome.error == prefix + fw::WindowsErrorText(ERROR_FILE_EXISTS))
            << testing::PrintToString(outcome.error);
        // The temporary file is removed in both cases, even when the result is reported as
        // uncertain.
        EXPECT_EQ(fwtest::ListFiles(dir.path()), std::vector<std::wstring>{L"shot.png"});
        EXPECT_EQ(fwtest::ReadFileBytes(dir / L"shot.png"), "old");
    }
}

TEST(SavePngFile, AMoveOntoAFolderFailsAndCleansUp) {
    fwtest::TempDir dir;
    ASSERT_TRUE(CreateDirectoryW((dir / L"shot.png").c_str(), nullptr));
    // Replace is set, yet a file cannot take the place of a folder, so the move itself fails after
    // the PNG has been written.
    const fw::SaveOutcome outcome = Save({8, RandomImage(2, 2, 1), dir / L"shot.png", true, false});
    EXPECT_FALSE(outcome.published);
    EXPECT_FALSE(outcome.uncertain);
    EXPECT_EQ(outcome.path, dir / L"shot.png");
    const std::wstring named = kSaveFailed + (dir / L"shot.png") + L"\r\n";
    // The system's code for this case is left open: the text must begin with the named target, and
    // the next check wants something after it.
    EXPECT_EQ(outcome.error.rfind(named, 0), 0u) << testing::PrintToString(outcome.error);
    EXPECT_GT(outcome.error.size(), named.size());
    EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::wstring>());
    EXPECT_EQ(GetFileAttributesW((dir / L"shot.png").c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
}

TEST(SavePngFile, WorksBeyondTwoHundredSixtyCharacters) {
    fwtest::TempDir dir;
    std::wstring folder = dir.path();
    // Each level adds a separator and 100 letters, so three levels add 303 characters while every
    // single name stays within the usual limit of 255. Creating them needs the extended form of
    // the path.
    for (wchar_t letter : {L'a', L'b', L'c'}) {
        folder += L"\\" + std::wstring(100, letter);
        ASSERT_TRUE(CreateDirectoryW(fw::ExtendedLengthPath(folder).c_str(), nullptr));
    }
    const std::wstring target = folder + L"\\shot.png";
    ASSERT_GT(target.size(), 260u);
    const fw::ImagePtr image = RandomImage(6, 5, 2);
    // The request carries the ordinary path without the extended prefix, and the outcome is
    // expected to return it in that same form.
    const fw::SaveRequest request{9, image, target, false, true};
    const fw::SaveOutcome first = Save(request);
    const fw::SaveOutcome second = Save(request);
    const std::wstring extendedFolder = fw::ExtendedLengthPath(folder);
    const std::vector<std::wstring> files = Sorted(fwtest::ListFiles(extendedFolder));
    const fwtest::DecodedPng png = Decode(fw::ExtendedLengthPath(target));
    // Everything needed is read first and the long tree is removed before the results are checked,
    // because a failing ASSERT leaves the test at once and would skip the removal.
    fwtest::RemoveTree(dir.path() + L"\\" + std::wstring(100, L'a'));

    EXPECT_TRUE(first.published) << testing::PrintToString(first.error);
    EXPECT_EQ(first.path, target);
    EXPECT_TRUE(second.published) << testing::PrintToString(second.error);
    EXPECT_EQ(second.path, folder + L"\\shot_001.png");
    EXPECT_EQ(files, Sorted({L"shot.png", L"shot_001.png"}));
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_TRUE(SamePixels(*image, png.bgra));
}

}  // namespace
