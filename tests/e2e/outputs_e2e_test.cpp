// Outputs other than the automatic save, and the fixed and last regions,
// through the real program.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include "config/config_reader.h"
#include "output/path_utils.h"
#include "clipboard_helpers.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "review_driving.h"
#include "wic_png_reader.h"

namespace {

using fwtest::ClearClipboard;
using fwtest::ClipboardDibSize;
using fwtest::ClipboardText;
using fwtest::FernwickInstance;

// Drives the program with posted commands, keys and mouse drags, then checks what reaches the
// clipboard, the shots folder, the review window or the stored settings. Each test starts its own
// instance with a config and polls for the outcome, because the program works at its own pace in
// another process. Tests that use the selection overlay wait for it here before they send input,
// and clipboard tests empty the clipboard first so that leftovers cannot pass as results.
bool OverlayUp(const FernwickInstance& app) {
    return fwtest::WaitForOverlayInput(app.id());
}

TEST(OutputsE2E, CopyOnlyModePutsTheImageOnTheClipboardAndWritesNothing) {
    ClearClipboard();
    FernwickInstance app;
    fw::Config config;
    config.SaveMode = fw::SaveModeCopyOnly;
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    ASSERT_TRUE(fwtest::WaitFor([] { return ClipboardDibSize().cx != 0; }));
    const SIZE size = ClipboardDibSize();
    EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYSCREEN));  // positive: rows bottom-up
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L"*").empty());
}

// A save folder on a read-only mount: the review window says that the folder
// refused the new file, not that encoding failed, and keeps the picture.
TEST(OutputsE2E, AFolderThatRefusesTheFileIsNamedInTheReviewWindow) {
    const std::wstring folder = fwtest::EnvVar(L"FW_RO_DIR");
    if (folder.empty()) GTEST_SKIP() << "FW_RO_DIR is not set";
    FernwickInstance app;
    fw::Config config;
    config.Folder = folder;
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const fwtest::ReviewWindowView review(app.id());
    ASSERT_TRUE(review.Exists());
    // Three parts joined by line breaks: the folder that refused the file, the system's text for
    // access denied in HRESULT form, and the note that the image is kept.
    const std::wstring expected = L"无法在文件夹中创建文件：" + folder + L"\r\n" +
                                  fw::WindowsErrorText(uint32_t(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED))) +
                                  L"\r\n当前图像仍保留。请另存为或复制。";
    EXPECT_TRUE(review.WaitForStatus(expected)) << testing::PrintToString(review.Status());
    EXPECT_TRUE(fwtest::ListFiles(folder, L"*.png").empty());
}

TEST(OutputsE2E, AfterCopyPathLeavesTheSavedPathAsText) {
    ClearClipboard();
    FernwickInstance app;
    fw::Config config;
    config.AfterCopy = fw::AfterCopyPath;
    // A pattern without placeholders gives a known file name, so the whole path can be compared.
    config.Pattern = L"copied";
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const std::wstring expected = app.ShotsFolder() + L"\\copied.png";
    EXPECT_TRUE(fwtest::WaitFor([&] { return ClipboardText() == expected; }));
    EXPECT_TRUE(fwtest::FileExists(expected));
}

TEST(OutputsE2E, CKeyCopiesTheFrozenColourUnderTheCursor) {
    ClearClipboard();
    const fwtest::PatternWindow pattern(200, 150, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(OverlayUp(app));
    // The overlay must have seen the move before the key comes.
    ASSERT_TRUE(fwtest::PointOverlayAt(333, 222));
    fwtest::PressKeys({'C'});
    const uint32_t c = pattern.ExpectedAt(333, 222);
    wchar_t hex[16], rgb[32];
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest byte: 0x12AB05 gives
    // "#12AB05" here and "RGB(18,171,5)" below.
    swprintf(hex, 16, L"#%02X%02X%02X", (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    swprintf(rgb, 32, L"RGB(%u,%u,%u)", (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    std::wstring got;
    // The assignment keeps the last text read, so that a failure can print it.
    EXPECT_TRUE(fwtest::WaitFor([&] { return (got = ClipboardText()) == hex; }))
        << std::string(got.begin(), got.end()) << " expected " << std::string(hex, hex + 7);
    fwtest::PressKeys({VK_SHIFT, 'C'});
    EXPECT_TRUE(fwtest::WaitFor([&] { return ClipboardText() == rgb; }));
    // The overlay stays open for the selection.
    EXPECT_NE(fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0), nullptr);
}

TEST(OutputsE2E, DefinedFixedRegionSurvivesARestartAndCapturesExactly) {
    // WIC needs COM on the thread that decodes the PNG.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const fwtest::PatternWindow pattern(200, 150, 600, 400);
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    PostMessageW(app.host(), WM_COMMAND, 1006, 0);
    ASSERT_TRUE(OverlayUp(app));
    fwtest::DragOnOverlay(260, 210, 420, 330);
    fwtest::PressKeys({VK_RETURN});
    // Defining stores the region and captures nothing.
    ASSERT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0); }));
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L"*.png").empty());
    // Read while the program is still running, so the region must reach the file when it is
    // defined, not at exit.
    const fw::Config stored = fw::ReadConfigFile(app.PathIn(L"Fernwick.ini"));
    EXPECT_TRUE(stored.FixedValid);
    EXPECT_EQ(stored.FixedRect, (fw::PixelRect{260, 210, 420, 330}));
    app.Stop();

    // No config is passed this time: the region has to come from what the first run stored.
    ASSERT_TRUE(app.Start());
    // The default hotkey of the fixed-region capture, Ctrl+Shift+F3.
    const fwtest::DecodedPng png = app.HotkeyShot({VK_CONTROL, VK_SHIFT, VK_F3});
    ASSERT_EQ(png.hr, S_OK);
    // Right and bottom are exclusive: 420 - 260 = 160 wide and 330 - 210 = 120 high.
    ASSERT_EQ(png.width, 160u);
    ASSERT_EQ(png.height, 120u);
    // The size alone would not reveal a shifted region, so the pixels are compared too, with the
    // image's top-left pixel standing for screen position (260, 210).
    EXPECT_EQ(fwtest::Mismatches(png, {260, 210, 420, 330}, 260, 210,
                                 [&](int x, int y) { return pattern.ExpectedAt(x, y); }),
              0u);
    CoUninitialize();
}

TEST(OutputsE2E, LastRegionRepeatsTheLastSavedSelection) {
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"{mode}_{w}x{h}";
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(OverlayUp(app));
    fwtest::DragOnOverlay(100, 100, 177, 155);
    fwtest::PressKeys({VK_RETURN});
    // The drag spans 177 - 100 = 77 by 155 - 100 = 55 pixels. This file has to exist before the
    // next command, which repeats the last saved region.
    ASSERT_EQ(app.WaitForShots(1), std::vector<std::wstring>{L"region_77x55.png"});
    // The 2 is a total that includes the first shot.
    ASSERT_TRUE(app.CaptureUntilShots(1003, 2));
    EXPECT_TRUE(fwtest::FileExists(app.ShotsFolder() + L"\\last_77x55.png"));
}

}  // namespace
