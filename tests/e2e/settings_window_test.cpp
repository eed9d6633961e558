// The settings window built in this process: what its controls show, how it
// scrolls and how it lays itself out for another DPI.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "app/app.h"
#include "app/window_classes.h"
#include "settings_driving.h"
#include "test_support.h"
#include "ui/dpi_math.h"
#include "ui/settings_logic.h"
#include "ui/settings_window.h"

namespace {

using fw::ScaleDesignValue;

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.instance = GetModuleHandleW(nullptr);
        app_.systemDpi = 96;
        app_.uiFont.reset(CreateFontW(fw::UiFontHeight(96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, 0, 0, 0, 0, L"Microsoft YaHei UI"));
        fw::RegisterWindowClasses(app_.instance);
        fw::SetCurrentApp(&app_);
    }
    void TearDown() override {
        if (app_.settings.window) DestroyWindow(app_.settings.window);
        fw::SetCurrentApp(nullptr);
    }

    HWND Open() {
        fw::OpenSettings(app_);
        Pump();
        return app_.settings.window;
    }
    // Opened, then moved to a 150 % monitor in a window smaller than the
    // content at that scale, so that both bars are needed.
    HWND OpenAt144Dpi() {
        HWND window = Open();
        RECT suggested = {100, 50, 800, 650};
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        Pump();
        return window;
    }
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    RECT PlaceOf(int id) const {
        RECT r = {};
        HWND control = GetDlgItem(app_.settings.window, id);
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, app_.settings.window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    RECT Client() const {
        RECT r = {};
        GetClientRect(app_.settings.window, &r);
        return r;
    }
    const fw::WindowScale& Scale() const { return app_.scales.at(app_.settings.window); }
    void Scroll(UINT message, int code) { SendMessageW(app_.settings.window, message, MAKEWPARAM(code, 0), 0); }

    fw::App app_;
};

TEST_F(SettingsWindowTest, ControlsShowTheLiveConfiguration) {
    fwtest::TempDir dir;
    fw::Config& c = app_.liveConfig;
    c.StartupTray = false;
    c.AutoRun = true;
    c.IncludeCursor = true;
    c.FullVirtual = false;
    c.Snap = true;
    c.FixedAbsolute = true;
    c.SaveMode = fw::SaveModeCopyOnly;
    c.AfterCopy = fw::AfterCopyPath;
    c.Delay = 10;
    c.DelayMode = fw::DelayModeWindow;
    c.Folder = dir.path();
    c.Pattern = L"{mode}-{w}x{h}";
    c.Hotkeys[3] = {'L', MOD_ALT | MOD_SHIFT};
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Fernwick 蕨影匣 · 设置");

    const struct {
        int id;
        bool checked;
    } checks[] = {{101, false}, {102, true}, {125, true}, {126, false}, {127, true}, {130, true}};
    for (const auto& check : checks) {
        EXPECT_EQ(IsDlgButtonChecked(window, check.id) == BST_CHECKED, check.checked) << check.id;
    }
    const struct {
        int id;
        LRESULT selected;
    } combos[] = {{123, 2}, {124, 2}, {128, 3}, {129, 1}};
    for (const auto& combo : combos) {
        EXPECT_EQ(SendDlgItemMessageW(window, combo.id, CB_GETCURSEL, 0, 0), combo.selected) << combo.id;
    }
    EXPECT_EQ(SendDlgItemMessageW(window, 128, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(fwtest::ControlText(window, 120), dir.path());
    EXPECT_EQ(fwtest::ControlText(window, 122), L"{mode}-{w}x{h}");
    for (int action = 0; action < fw::kHotkeyCount; ++action) {
        const LRESULT value = SendDlgItemMessageW(window, 110 + action, HKM_GETHOTKEY, 0, 0);
        EXPECT_EQ(LOWORD(value), fw::HotkeyControlValue(c.Hotkeys[static_cast<size_t>(action)])) << action;
    }
    EXPECT_EQ(fwtest::ControlText(window, 131), L"固定区域：未定义");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 136)));
    EXPECT_EQ(fwtest::ControlText(window, 1), L"保存设置");
    EXPECT_NE(GetWindowLongPtrW(GetDlgItem(window, 1), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);

    // 恢复默认热键 fills the controls only.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(134, BN_CLICKED), 0);
    for (int action = 0; action < fw::kHotkeyCount; ++action) {
        const LRESULT value = SendDlgItemMessageW(window, 110 + action, HKM_GETHOTKEY, 0, 0);
        EXPECT_EQ(LOWORD(value), fw::HotkeyControlValue(fw::DefaultHotkey(action))) << action;
    }
    EXPECT_EQ(c.Hotkeys[3], (fw::HotkeyBinding{'L', MOD_ALT | MOD_SHIFT}));
    fwtest::SaveScreenshotIfAsked(L"settings-96dpi");
}

TEST_F(SettingsWindowTest, ClosingHidesAndOpeningBringsTheSameWindowBack) {
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    fw::OpenSettings(app_);
    EXPECT_EQ(app_.settings.window, window);
    EXPECT_TRUE(IsWindowVisible(window));
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(SettingsWindowTest, At144DpiTheLayoutScalesAndScrollsBothWays) {
    HWND window = OpenAt144Dpi();
    ASSERT_NE(window, nullptr);
    RECT placed = {};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.right - placed.left, 700);
    EXPECT_EQ(placed.bottom - placed.top, 600);
    EXPECT_EQ(Scale().dpi, 144);
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(window, 101, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, -18);
    EXPECT_EQ(PlaceOf(101).left, 33);
    EXPECT_EQ(PlaceOf(101).top, ScaleDesignValue(49, 144));

    SCROLLINFO vertical = {};
    vertical.cbSize = sizeof(vertical);
    vertical.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &vertical));
    EXPECT_EQ(vertical.nMax, ScaleDesignValue(674, 144) - 1);
    EXPECT_EQ(static_cast<LONG>(vertical.nPage), Client().bottom);
    SCROLLINFO horizontal = {};
    horizontal.cbSize = sizeof(horizontal);
    horizontal.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(window, SB_HORZ, &horizontal));
    EXPECT_EQ(horizontal.nMax, ScaleDesignValue(630, 144) - 1);
    fwtest::SaveScreenshotIfAsked(L"settings-144dpi-top");

    // The last page ends at the content's end.
    Scroll(WM_VSCROLL, SB_BOTTOM);
    const int bottom = vertical.nMax - static_cast<int>(vertical.nPage) + 1;
    EXPECT_EQ(Scale().scrollY, bottom);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), bottom);
    EXPECT_EQ(PlaceOf(IDCANCEL).top, ScaleDesignValue(588, 144) - bottom);
    // A line is 32 design units at this DPI.
    Scroll(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Scale().scrollX, 48);
    EXPECT_EQ(PlaceOf(101).left, 33 - 48);
    fwtest::SaveScreenshotIfAsked(L"settings-144dpi-scrolled");
    Scroll(WM_HSCROLL, SB_LINEUP);
    Scroll(WM_HSCROLL, SB_LINEUP);
    EXPECT_EQ(Scale().scrollX, 0);
    Scroll(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(Scale().scrollY, std::max(0, bottom - static_cast<int>(vertical.nPage)));

    // Back to 96 DPI: offsets follow the scale and the content fits again.
    Scroll(WM_VSCROLL, SB_BOTTOM);
    RECT large = {100, 50, 800, 800};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&large));
    EXPECT_EQ(Scale().scrollY, 0);
    EXPECT_EQ(PlaceOf(101).left, 22);
    EXPECT_EQ(PlaceOf(101).top, 49);
}

TEST_F(SettingsWindowTest, TheWheelScrollsLinesAndTheFocusedControlComesIntoView) {
    HWND window = OpenAt144Dpi();
    ASSERT_NE(window, nullptr);
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    ASSERT_NE(lines, WHEEL_PAGESCROLL);
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(300, 300));
    EXPECT_EQ(Scale().scrollY, std::min<int>(static_cast<int>(std::min<UINT>(lines, 20)) * 48,
                                             ScaleDesignValue(674, 144) - Client().bottom));
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(5 * WHEEL_DELTA)), MAKELPARAM(300, 300));
    EXPECT_EQ(Scale().scrollY, 0);
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), MAKELPARAM(300, 300));
    EXPECT_EQ(Scale().scrollY, 0);  // half a notch

    // Tabbing onto 关闭, below and right of the view, scrolls it in with a margin.
    SetForegroundWindow(window);
    SetFocus(GetDlgItem(window, IDCANCEL));
    Pump();
    const int margin = ScaleDesignValue(8, 144);
    RECT close = PlaceOf(IDCANCEL);
    EXPECT_EQ(close.bottom + margin, Client().bottom);
    EXPECT_EQ(close.right + margin, Client().right);
    // And the first check box, now above and left of it, back at its place.
    SetFocus(GetDlgItem(window, 101));
    Pump();
    EXPECT_EQ(Scale().scrollX, ScaleDesignValue(22, 144) - margin);
    EXPECT_EQ(Scale().scrollY, ScaleDesignValue(49, 144) - margin);
    EXPECT_EQ(PlaceOf(101).top, margin);
    // A drop-down list counts with its closed height, not with its list's.
    Scroll(WM_VSCROLL, SB_TOP);
    SetFocus(GetDlgItem(window, 123));
    Pump();
    const int top = ScaleDesignValue(355, 144);
    const int clientHeight = static_cast<int>(Client().bottom);
    const int expected = std::max(0, top + ScaleDesignValue(26, 144) + margin - clientHeight);
    ASSERT_LT(expected, top + ScaleDesignValue(240, 144) + margin - clientHeight);
    EXPECT_EQ(Scale().scrollY, expected);
}

}  // namespace
