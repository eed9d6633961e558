// Captures on a display with two monitors: 1920x1080 at (0,0) and 1280x1024
// at (1920,0), so the strip below the second monitor belongs to none.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <memory>

#include "fernwick_process.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "review_driving.h"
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

// An exit asked for while the largest image this display gives is being
// saved, so that the save takes a while. The close is sent, not posted, and
// the review window read right after it: both are handled before the save's
// next poll could end the task.
class ExitDuringASave : public CaptureDualE2E {
protected:
    void SetUp() override {
        CaptureDualE2E::SetUp();
        fw::Config config;
        config.FullVirtual = true;
        config.Pattern = L"exit.png";
        ASSERT_TRUE(app_.StartWith(config));
        PostMessageW(app_.host(), WM_COMMAND, 1002, 0);
        ASSERT_TRUE(fwtest::WaitFor(
            [&] { return !fwtest::ListFiles(app_.ShotsFolder(), L".Fernwick-*.tmp").empty(); }, 15000, 1));
        SendMessageW(app_.host(), WM_CLOSE, 0, 0);
        review_ = std::make_unique<fwtest::ReviewWindowView>(app_.id(), 0);
        ASSERT_TRUE(review_->Exists());
    }

    fwtest::PatternWindow pattern_{0, 0, 3200, 1080};
    FernwickInstance app_;
    std::unique_ptr<fwtest::ReviewWindowView> review_;
};

TEST_F(ExitDuringASave, ProcessEndsOnlyWhenTheFileIsComplete) {
    EXPECT_EQ(review_->Status(), L"正在完成保存，随后退出…");
    EXPECT_TRUE(review_->Visible(1032));
    for (int button : {1020, 1021, 1022, 1023, 1027}) EXPECT_FALSE(review_->Enabled(button)) << button;
    EXPECT_EQ(app_.process().Wait(20000), 0);
    const fwtest::DecodedPng png = fwtest::ReadPngWithWic(app_.ShotsFolder() + L"\\exit.png");
    EXPECT_EQ(png.hr, S_OK);
    EXPECT_EQ(png.width, 3200u);
    EXPECT_TRUE(fwtest::ListFiles(app_.ShotsFolder(), L".Fernwick-*.tmp").empty());
}

TEST_F(ExitDuringASave, WithdrawnExitKeepsTheProgramRunning) {
    // "撤回退出", sent like the close so that it certainly comes while the save runs.
    SendMessageW(review_->window(), WM_COMMAND, MAKEWPARAM(1032, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(review_->window(), 1032)));
    EXPECT_EQ(review_->Status(), L"已撤回退出，正在保存 PNG…");
    EXPECT_FALSE(review_->Visible(1032));
    ASSERT_TRUE(fwtest::WaitFor([&] { return !review_->Exists(); }, 20000)) << "the task ends with the save";
    EXPECT_TRUE(fwtest::FileExists(app_.ShotsFolder() + L"\\exit.png"));
    EXPECT_TRUE(app_.process().Running());
    EXPECT_TRUE(IsWindow(app_.host()));
}

}  // namespace
