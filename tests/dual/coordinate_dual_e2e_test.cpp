// A typed fixed region across the two monitors: the absolute fallback is
// asked for, and the settings window follows the answer.
#include <gtest/gtest.h>
#include <windows.h>

#include "capture/fixed_region.h"
#include "config/config_reader.h"
#include "fernwick_process.h"
#include "settings_driving.h"
#include "ui/coordinate_window.h"

namespace {

using fwtest::FernwickInstance;

TEST(CoordinateDualE2E, AFixedRegionAcrossMonitorsAsksBeforeGoingAbsolute) {
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "this suite needs the two-monitor display";
    FernwickInstance app;
    fw::Config config;
    config.StartupTray = false;
    ASSERT_TRUE(app.StartWith(config));
    HWND settings = fwtest::WaitForSettingsWindow(app.id());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(settings, 130), UINT(BST_UNCHECKED));
    const std::string before = fwtest::ReadFileBytes(app.PathIn(L"Fernwick.ini"));

    fwtest::ClickControl(settings, 133);
    HWND coordinates = fwtest::WaitForShownWindow(L"FernwickCoordinates", fw::kCoordinateFixedTitle, app.id());
    ASSERT_NE(coordinates, nullptr);
    const wchar_t* const values[] = {L"1800", L"100", L"400", L"200"};  // 120 pixels on the left monitor
    for (int i = 0; i < 4; ++i) SetDlgItemTextW(coordinates, 301 + i, values[i]);

    // No: nothing is stored and the window stays for another try.
    fwtest::ClickControl(coordinates, IDOK);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id(), IDNO), fw::kAbsoluteFallbackQuestion);
    EXPECT_TRUE(IsWindow(coordinates));
    EXPECT_EQ(fwtest::ReadFileBytes(app.PathIn(L"Fernwick.ini")), before);
    EXPECT_EQ(fwtest::ControlText(settings, 131), L"固定区域：未定义");

    // Yes: stored in absolute coordinates, and the preference switched on.
    fwtest::ClickControl(coordinates, IDOK);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id(), IDYES), fw::kAbsoluteFallbackQuestion);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindow(coordinates); }));
    const fw::Config stored = fw::ReadConfigFile(app.PathIn(L"Fernwick.ini"));
    EXPECT_TRUE(stored.FixedValid);
    EXPECT_TRUE(stored.FixedMode);
    EXPECT_TRUE(stored.FixedAbsolute);
    EXPECT_EQ(stored.FixedRect, (fw::PixelRect{1800, 100, 2200, 300}));
    EXPECT_EQ(IsDlgButtonChecked(settings, 130), UINT(BST_CHECKED));
    EXPECT_EQ(fwtest::ControlText(settings, 131), L"固定区域可用：X=1800  Y=100  W=400  H=200 px · 绝对坐标");

    // A rectangle in no monitor's area is refused before any question.
    fwtest::ClickControl(settings, 133);
    coordinates = fwtest::WaitForShownWindow(L"FernwickCoordinates", fw::kCoordinateFixedTitle, app.id());
    ASSERT_NE(coordinates, nullptr);
    const wchar_t* const below[] = {L"2000", L"1030", L"100", L"40"};  // under the shorter right monitor
    for (int i = 0; i < 4; ++i) SetDlgItemTextW(coordinates, 301 + i, below[i]);
    fwtest::ClickControl(coordinates, IDOK);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id()),
              L"请输入有效的整数坐标和正宽高，区域必须位于当前显示范围。跨屏固定区域需要启用绝对坐标。");
    EXPECT_TRUE(IsWindow(coordinates));
}

}  // namespace
