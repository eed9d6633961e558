// How the INI file beside the program shapes its start.
#include <gtest/gtest.h>
#include <windows.h>

#include "fernwick_process.h"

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

}  // namespace
