// How the INI file beside the program shapes its start.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/host_ids.h"
#include "app/unique_handle.h"
#include "config/config_reader.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "save_dialog_driving.h"

namespace {

using fwtest::FernwickInstance;

bool SettingsOpens(const FernwickInstance& app, int timeoutMs) {
    return fwtest::WaitFor(
        [&] {
            HWND settings = fwtest::FindTopWindow(L"FernwickSettings", nullptr, app.id(), 0);
            return settings && IsWindowVisible(settings);
        },
        timeoutMs);
}

TEST(ConfigStartE2E, StartupTrayDecidesWhetherSettingsOpen) {
    struct Case {
        bool startupTray;
        const wchar_t* args;
        bool settings;
    };
    const Case cases[] = {
        {false, L"", true},
        {false, L"--tray", false},
        {false, L"--TRAY", true},          // compared exactly
        {false, L"x --tray", true},        // only the first argument counts
        {true, L"", false},
    };
    for (const Case& c : cases) {
        FernwickInstance app;
        fw::Config config;
        config.StartupTray = c.startupTray;
        ASSERT_TRUE(app.StartWith(config, c.args));
        // A window that must not open is given the time one that opens needs.
        EXPECT_EQ(SettingsOpens(app, c.settings ? 10000 : 1500), c.settings)
            << "StartupTray=" << c.startupTray << " args of length " << std::wstring(c.args).size();
    }
}

TEST(ConfigStartE2E, ACorruptedFileStartsWithDefaultsSilently) {
    FernwickInstance app;
    // UTF-8 text claiming StartupTray=0: not UTF-16, so the whole file is ignored.
    fwtest::WriteFileBytes(app.PathIn(L"Fernwick.ini"), "[Fernwick]\r\nStartupTray=0\r\n\xff\xfe\x00");
    ASSERT_TRUE(app.Start());
    EXPECT_FALSE(SettingsOpens(app, 1500));
    // No message box either: the only window of the process is the hidden host.
    EXPECT_EQ(fwtest::FindTopWindow(L"#32770", nullptr, app.id(), 300), nullptr);
    EXPECT_TRUE(app.TrayIconShown());
}

TEST(ConfigStartE2E, ConfiguredFolderAndPatternAreUsed) {
    FernwickInstance app;
    fw::Config config;
    config.Folder = app.PathIn(L"elsewhere");
    config.Pattern = L"{mode}-{w}";
    CreateDirectoryW(config.Folder.c_str(), nullptr);
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const std::wstring expected = L"fullscreen-" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L".png";
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::FileExists(config.Folder + L"\\" + expected); }));
}

// The INI file opened without sharing, as a sync or backup tool may hold it.
fw::UniqueHandle HoldExclusively(const std::wstring& path) {
    return fw::UniqueHandle(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Defines a fixed region through the overlay; the write of the INI file follows.
bool DefineFixedRegion(const FernwickInstance& app) {
    PostMessageW(app.host(), WM_COMMAND, 1006, 0);
    if (!fwtest::WaitForOverlayInput(app.id())) return false;
    fwtest::DragOnOverlay(260, 210, 420, 330);
    fwtest::PressKeys({VK_RETURN});
    return true;
}

// Held through the whole start, the file is not read; the first write over it
// asks first, and a No leaves the user's file as it was.
TEST(ConfigStartE2E, FileHeldThroughTheStartIsReplacedOnlyAfterAYes) {
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"kept-{w}";
    app.WriteConfig(config);
    const std::wstring ini = app.PathIn(L"Fernwick.ini");
    const std::string original = fwtest::ReadFileBytes(ini);
    {
        const fw::UniqueHandle held = HoldExclusively(ini);
        ASSERT_TRUE(held);
        ASSERT_TRUE(app.Start());
        // The overlay opens only once the start, retries included, is over.
        ASSERT_TRUE(DefineFixedRegion(app));
    }
    ASSERT_TRUE(fwtest::AnswerMessageBox(app.id(), fw::kProductTitle, IDNO));
    EXPECT_EQ(fwtest::ReadFileBytes(ini), original);
    // Declined: the overlay stays for the selection.
    EXPECT_NE(fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0), nullptr);
    fwtest::PressKeys({VK_ESCAPE});
    ASSERT_TRUE(fwtest::WaitFor([&] { return !fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 0); }));

    ASSERT_TRUE(DefineFixedRegion(app));
    ASSERT_TRUE(fwtest::AnswerMessageBox(app.id(), fw::kProductTitle, IDYES));
    ASSERT_TRUE(fwtest::WaitFor([&] { return fw::ReadConfigFile(ini).FixedValid; }));
    EXPECT_EQ(fw::ReadConfigFile(ini).FixedRect, (fw::PixelRect{260, 210, 420, 330}));

    // Asked once: the next write goes ahead.
    ASSERT_TRUE(DefineFixedRegion(app));
    EXPECT_EQ(fwtest::FindTopWindow(L"#32770", nullptr, app.id(), 1500), nullptr);
}

// Let go while the start is still trying again, the file is read after all.
TEST(ConfigStartE2E, FileLetGoDuringTheStartIsRead) {
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"kept-{w}";
    app.WriteConfig(config);
    {
        const fw::UniqueHandle held = HoldExclusively(app.PathIn(L"Fernwick.ini"));
        ASSERT_TRUE(held);
        ASSERT_TRUE(app.StartUntilHostWindow());
    }
    ASSERT_TRUE(app.CaptureUntilShots(1002, 1));
    const auto names = fwtest::ListFiles(app.ShotsFolder(), L"*.png");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], L"kept-" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L".png");
}

}  // namespace
