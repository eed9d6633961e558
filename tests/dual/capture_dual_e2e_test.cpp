// Captures on a display with two monitors: 1920x1080 at (0,0) and 1280x1024
// at (1920,0), so the strip below the second monitor belongs to none.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <algorithm>

#include "fernwick_process.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;

class CaptureDualE2E : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "this suite needs the two-monitor display";
    }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(CaptureDualE2E, FullVirtualCoversBothMonitorsAndBlackensTheGap) {
    // A pattern straddling the seam between the monitors.
    fwtest::PatternWindow pattern(1800, 500, 300, 200);
    ASSERT_TRUE(pattern.hwnd());
    FernwickInstance app;
    fw::Config config;
    config.FullVirtual = true;
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]);
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.width, 3200u);
    ASSERT_EQ(png.height, 1080u);
    EXPECT_EQ(fwtest::Mismatches(png, fwtest::RectOf(pattern), 0, 0,
                                 [&](int x, int y) { return pattern.ExpectedAt(x, y); }),
              0u);
    // Below the 1024-pixel-high second monitor no monitor covers the image.
    for (int y = 1024; y < 1080; y += 7) {
        for (int x = 1920; x < 3200; x += 13) ASSERT_EQ(fwtest::PixelOf(png, x, y), fwtest::kBlack) << x << "," << y;
    }
}

TEST_F(CaptureDualE2E, WithoutFullVirtualTheCursorsMonitorIsCaptured) {
    FernwickInstance app;
    ASSERT_TRUE(app.StartWith(fw::Config()));
    struct Case {
        POINT cursor;
        UINT width, height;
    };
    const Case cases[] = {{{2500, 300}, 1280, 1024}, {{100, 100}, 1920, 1080}};
    size_t expectedFiles = 0;
    for (const Case& c : cases) {
        SetCursorPos(c.cursor.x, c.cursor.y);
        ++expectedFiles;
        ASSERT_TRUE(app.CaptureUntilShots(1002, expectedFiles));
    }
    std::vector<std::pair<UINT, UINT>> sizes;
    for (const std::wstring& name : fwtest::ListFiles(app.ShotsFolder(), L"*.png")) {
        const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + name);
        sizes.emplace_back(png.width, png.height);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::pair<UINT, UINT>>{{1280, 1024}, {1920, 1080}}));
}

TEST_F(CaptureDualE2E, ClosingDuringASaveWaitsForTheFile) {
    // The largest image this display gives, so that the save takes a while.
    fwtest::PatternWindow pattern(0, 0, 3200, 1080);
    FernwickInstance app;
    fw::Config config;
    config.FullVirtual = true;
    config.Pattern = L"exit.png";
    ASSERT_TRUE(app.StartWith(config));
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    // Close as soon as the save has begun writing its temporary file.
    const bool sawSave = fwtest::WaitFor(
        [&] { return !fwtest::ListFiles(app.ShotsFolder(), L".Fernwick-*.tmp").empty() ||
                     fwtest::FileExists(app.ShotsFolder() + L"\\exit.png"); },
        15000, 1);
    PostMessageW(app.host(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(sawSave);
    EXPECT_EQ(app.process().Wait(20000), 0);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\exit.png");
    EXPECT_EQ(png.hr, S_OK);
    EXPECT_EQ(png.width, 3200u);
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L".Fernwick-*.tmp").empty());
}

}  // namespace
