// The settings window built in this process: what its controls show, how it
// scrolls and how it lays itself out for another DPI.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/exit_handling.h"
#include "app/hotkey_manager.h"
#include "app/window_classes.h"
#include "config/auto_start.h"
#include "config/config_reader.h"
#include "support/hotkey_holder.h"
#include "support/message_box_watcher.h"
#include "settings_driving.h"
#include "test_support.h"
#include "ui/dpi_math.h"
#include "ui/settings_logic.h"
#include "ui/settings_window.h"

namespace {

using fw::ScaleDesignValue;

// Each test owns a fresh fw::App, opens the window through the program's own fw::OpenSettings and
// then reads back control positions, the client area and the scale record. PlaceOf, Client, Scale
// and Scroll all work on app_.settings.window, so Open or OpenAt144Dpi has to come first.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.instance = GetModuleHandleW(nullptr);
        // At 96 DPI one design unit is one pixel, so positions can be compared with the design
        // values directly.
        app_.systemDpi = 96;
        app_.uiFont.reset(CreateFontW(fw::UiFontHeight(96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, 0, 0, 0, 0, L"Microsoft YaHei UI"));
        fw::RegisterWindowClasses(app_.instance);
        fw::SetCurrentApp(&app_);
    }
    void TearDown() override {
        // The window goes while the app is still current, because DestroyWindow sends messages to
        // its procedure before it returns. The pointer is cleared afterwards, since app_ ends with
        // the fixture.
        if (app_.settings.window) DestroyWindow(app_.settings.window);
        fw::SetCurrentApp(nullptr);
    }

    // Returns null when no window came up, which the tests assert on. Pumping first lets anything
    // posted during opening take effect before a test looks.
    HWND Open() {
        fw::OpenSettings(app_);
        Pump();
        return app_.settings.window;
    }
    // Opened, then moved to a 150 % monitor in a window smaller than the
    // content at that scale, so that both bars are needed.
    HWND OpenAt144Dpi() {
        HWND window = Open();
        // 700 by 600 pixels, while the content at 144 DPI needs 945 by 1065 (630 and 710 design
        // units times 1.5). The message is sent, not posted, so the pointer to this local
        // rectangle stays valid while it is handled.
        RECT suggested = {100, 50, 800, 650};
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        Pump();
        return window;
    }
    // Empties the queue without waiting for more. Effects that the window posts to itself show
    // only after this has run.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    // Gives the place in client coordinates, so it shifts with the scroll offset: a control laid
    // out at 33 reads -15 after scrolling 48 to the right.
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
    // at() throws when the window has no scale record, so a missing record fails the test instead
    // of yielding a made-up value.
    const fw::WindowScale& Scale() const { return app_.scales.at(app_.settings.window); }
    // The thumb position is sent as 0, so this suits only codes that carry no position, such as
    // line, page, top and bottom.
    void Scroll(UINT message, int code) { SendMessageW(app_.settings.window, message, MAKEWPARAM(code, 0), 0); }

    fw::App app_;
};

TEST_F(SettingsWindowTest, ControlsShowTheLiveConfiguration) {
    fwtest::TempDir dir;
    // A reference to the live settings: the last check on c.Hotkeys[3] therefore reads what the
    // program itself would use.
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

    // The ids are written as plain numbers, so renumbering a control fails here too.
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
    // With four entries, index 3 expected above is the last one.
    EXPECT_EQ(SendDlgItemMessageW(window, 128, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(fwtest::ControlText(window, 120), dir.path());
    EXPECT_EQ(fwtest::ControlText(window, 122), L"{mode}-{w}x{h}");
    for (int action = 0; action < fw::kHotkeyCount; ++action) {
        // The low word holds the virtual key in its low byte and HOTKEYF_ flags in its high byte.
        // Those flags have other bits than MOD_ flags, hence the conversion: Alt+Shift+L is
        // 0x054C.
        const LRESULT value = SendDlgItemMessageW(window, 110 + action, HKM_GETHOTKEY, 0, 0);
        EXPECT_EQ(LOWORD(value), fw::HotkeyControlValue(c.Hotkeys[static_cast<size_t>(action)])) << action;
    }
    EXPECT_EQ(fwtest::ControlText(window, 131), L"固定区域：未定义");
    // With no fixed region defined, the button that depends on it must not be usable.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 136)));
    EXPECT_EQ(fwtest::ControlText(window, 1), L"保存设置");
    // Id 1 is IDOK, the command that dialog handling issues for Enter when no other button is the
    // default.
    EXPECT_NE(GetWindowLongPtrW(GetDlgItem(window, 1), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);

    // 恢复默认热键 fills the controls only.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(134, BN_CLICKED), 0);
    // The live binding for action 3 was changed above, so at least that control has to change for
    // this loop to pass.
    for (int action = 0; action < fw::kHotkeyCount; ++action) {
        const LRESULT value = SendDlgItemMessageW(window, 110 + action, HKM_GETHOTKEY, 0, 0);
        EXPECT_EQ(LOWORD(value), fw::HotkeyControlValue(fw::DefaultHotkey(action))) << action;
    }
    // The binding in use is still Alt+Shift+L: restoring defaults takes effect only through a
    // later save.
    EXPECT_EQ(c.Hotkeys[3], (fw::HotkeyBinding{'L', MOD_ALT | MOD_SHIFT}));
    fwtest::SaveScreenshotIfAsked(L"settings-96dpi");
}

// Both ways of leaving, WM_CLOSE and the IDCANCEL button, must hide the window and keep it alive.
// IsWindow tells hiding from destroying, and the unchanged handle after reopening shows that no
// second window was made.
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
    // The suggested rectangle is taken as it is, 800 - 100 and 650 - 50, and not scaled once more.
    EXPECT_EQ(placed.right - placed.left, 700);
    EXPECT_EQ(placed.bottom - placed.top, 600);
    EXPECT_EQ(Scale().dpi, 144);
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(window, 101, WM_GETFONT, 0, 0)), sizeof(font), &font);
    // A negative height means character height; 12 pixels at 96 DPI become 18 at 144.
    EXPECT_EQ(font.lfHeight, -18);
    // 22 design units times 1.5.
    EXPECT_EQ(PlaceOf(101).left, 33);
    EXPECT_EQ(PlaceOf(101).top, ScaleDesignValue(49, 144));

    SCROLLINFO vertical = {};
    vertical.cbSize = sizeof(vertical);
    vertical.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &vertical));
    // nMax is inclusive, hence the minus one: 710 units make 1065 pixels, numbered 0 to 1064.
    EXPECT_EQ(vertical.nMax, ScaleDesignValue(710, 144) - 1);
    EXPECT_EQ(static_cast<LONG>(vertical.nPage), Client().bottom);
    SCROLLINFO horizontal = {};
    horizontal.cbSize = sizeof(horizontal);
    horizontal.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(window, SB_HORZ, &horizontal));
    // 630 units make 945 pixels, so the range ends at 944.
    EXPECT_EQ(horizontal.nMax, ScaleDesignValue(630, 144) - 1);
    fwtest::SaveScreenshotIfAsked(L"settings-144dpi-top");

    // The last page ends at the content's end.
    Scroll(WM_VSCROLL, SB_BOTTOM);
    // The largest offset that still fills the page, equal to content height minus client height.
    // With a page of 550, for example, 1064 - 550 + 1 = 515 = 1065 - 550.
    const int bottom = vertical.nMax - static_cast<int>(vertical.nPage) + 1;
    EXPECT_EQ(Scale().scrollY, bottom);
    // The stored offset and the bar's own position are separate values and must agree.
    EXPECT_EQ(GetScrollPos(window, SB_VERT), bottom);
    EXPECT_EQ(PlaceOf(IDCANCEL).top, ScaleDesignValue(588, 144) - bottom);
    // A line is 32 design units at this DPI.
    Scroll(WM_HSCROLL, SB_LINEDOWN);
    // 32 units times 1.5. SB_LINEDOWN has the same value as SB_LINERIGHT, so it serves for the
    // horizontal bar as well.
    EXPECT_EQ(Scale().scrollX, 48);
    EXPECT_EQ(PlaceOf(101).left, 33 - 48);
    fwtest::SaveScreenshotIfAsked(L"settings-144dpi-scrolled");
    Scroll(WM_HSCROLL, SB_LINEUP);
    // The first step back already reaches 0; the second checks that the offset stops there instead
    // of going negative.
    Scroll(WM_HSCROLL, SB_LINEUP);
    EXPECT_EQ(Scale().scrollX, 0);
    Scroll(WM_VSCROLL, SB_PAGEUP);
    // One page up from the end, held at 0 when less than a page lies above.
    EXPECT_EQ(Scale().scrollY, std::max(0, bottom - static_cast<int>(vertical.nPage)));

    // Back to 96 DPI: offsets follow the scale and the content fits again.
    Scroll(WM_VSCROLL, SB_BOTTOM);
    // 700 by 750 outside, enough for the 630 by 710 content at 96 DPI. The window was scrolled to
    // the bottom just before, so there is an old offset that must be given up.
    RECT large = {100, 50, 800, 800};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&large));
    EXPECT_EQ(Scale().scrollY, 0);
    EXPECT_EQ(PlaceOf(101).left, 22);
    EXPECT_EQ(PlaceOf(101).top, 49);
}

TEST_F(SettingsWindowTest, TheWheelScrollsLinesAndTheFocusedControlComesIntoView) {
    HWND window = OpenAt144Dpi();
    ASSERT_NE(window, nullptr);
    // Keeps the usual three lines if the query below fails.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // WHEEL_PAGESCROLL asks for whole pages and is no line count, so the arithmetic below would
    // not hold.
    ASSERT_NE(lines, WHEEL_PAGESCROLL);
    // The delta travels as a signed 16-bit value in the high word; the cast to WORD keeps its bits
    // and stops the sign from spilling over.
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(300, 300));
    // One notch moves the user's line count, capped at 20, times 48 pixels. Three lines give 144,
    // unless the end of the content comes first.
    EXPECT_EQ(Scale().scrollY, std::min<int>(static_cast<int>(std::min<UINT>(lines, 20)) * 48,
                                             ScaleDesignValue(710, 144) - Client().bottom));
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(5 * WHEEL_DELTA)), MAKELPARAM(300, 300));
    // Five notches up go further than the one notch down did, so the offset must stop at 0.
    EXPECT_EQ(Scale().scrollY, 0);
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), MAKELPARAM(300, 300));
    EXPECT_EQ(Scale().scrollY, 0);  // half a notch

    // Tabbing onto 关闭, below and right of the view, scrolls it in with a margin.
    SetForegroundWindow(window);
    SetFocus(GetDlgItem(window, IDCANCEL));
    // Focus changes are reported by a posted message, so the scrolling happens only once the queue
    // is pumped.
    Pump();
    const int margin = ScaleDesignValue(8, 144);
    RECT close = PlaceOf(IDCANCEL);
    // Equality, not just visibility: the view moves only as far as needed to leave the 12-pixel
    // margin.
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
    // 355 units are 532.5 pixels, rounded to 533. With the closed height of 39 and the margin of
    // 12 the box needs 584 pixels, so the offset is whatever of that exceeds the client height.
    const int top = ScaleDesignValue(355, 144);
    const int clientHeight = static_cast<int>(Client().bottom);
    const int expected = std::max(0, top + ScaleDesignValue(26, 144) + margin - clientHeight);
    // Checks the test itself: counting the list's 240 units must lead to another offset, or the
    // comparison below could not tell the two heights apart.
    ASSERT_LT(expected, top + ScaleDesignValue(240, 144) + margin - clientHeight);
    EXPECT_EQ(Scale().scrollY, expected);
}

// The pattern is trimmed as the reader trims it, in view, before it is
// checked: what is saved is what the next start reads.
TEST_F(SettingsWindowTest, ThePatternIsTrimmedInViewBeforeItIsChecked) {
    fwtest::TempDir dir;
    app_.liveConfig.Folder = dir.path();
    // A successful save writes to this path, so it has to lie in the temporary directory.
    app_.configPath = dir / L"Fernwick.ini";
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    // "shown" is the control's text after the attempt, whether or not it was saved. Blank input is
    // trimmed to nothing and then refused.
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
        bool saved;
    } cases[] = {
        {L"  {mode}_x", L"{mode}_x", true},
        {L"\t{mode}_{w} \t", L"{mode}_{w}", true},
        {L"a b\tc", L"a b\tc", false},  // a tab inside is refused, not trimmed
        {L"a b", L"a b", true},
        {L" \t ", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        // The cases share one window and one configuration, so a refused pattern must leave the
        // last accepted one: after "a b\tc" that is still {mode}_{w}.
        const std::wstring before = app_.liveConfig.Pattern;
        SetDlgItemTextW(window, fw::SettingsPattern, c.typed);
        // Has to exist before ApplySettings runs, because a message box is modal and would hold up
        // the call.
        fwtest::MessageBoxWatcher boxes;
        EXPECT_EQ(fw::ApplySettings(app_), c.saved);
        EXPECT_EQ(fwtest::ControlText(window, fw::SettingsPattern), c.shown);
        if (c.saved) {
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_EQ(app_.liveConfig.Pattern, c.shown);
            // Reading the file back through the real reader shows that saving and loading agree on
            // the pattern.
            EXPECT_EQ(fw::ReadConfigFile(app_.configPath).Pattern, c.shown);
        } else {
            EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{fw::kPatternRejectedText});
            EXPECT_EQ(app_.liveConfig.Pattern, before);
        }
    }
}

// The question about a file that could not be read at start comes before
// any hotkey, the Run entry or the file is touched; No leaves all three.
TEST_F(SettingsWindowTest, TheUnreadableFileQuestionComesBeforeAnythingChanges) {
    fwtest::TempDir dir;
    app_.liveConfig.Folder = dir.path();
    app_.configPath = dir / L"Fernwick.ini";
    fwtest::WriteFileBytes(app_.configPath, "kept as it was");
    app_.configUnreadable = true;
    fwtest::MessageWindow host;
    app_.hotkeys = std::make_unique<fw::HotkeyManager>(host.get());
    fw::RunValue runBefore;
    std::wstring error;
    ASSERT_TRUE(fw::ReadRunValue(runBefore, error));
    const fw::HotkeyBinding wanted{'K', MOD_CONTROL | MOD_ALT};
    // Ctrl+Alt+K has to be free at the start. If something else held it, the later checks could
    // not show who registered it.
    ASSERT_EQ(fwtest::HotkeyRegistrationError('K', MOD_CONTROL | MOD_ALT), 0u);

    HWND window = Open();
    ASSERT_NE(window, nullptr);
    // K with Ctrl and Alt, 0x064B in the control's own encoding.
    SendDlgItemMessageW(window, fw::SettingsFirstHotkey, HKM_SETHOTKEY, fw::HotkeyControlValue(wanted), 0);
    // Set to the opposite of the live value, so that a completed save must change the Run entry.
    CheckDlgButton(window, fw::SettingsAutoRun, app_.liveConfig.AutoRun ? BST_UNCHECKED : BST_CHECKED);

    // No has to come first: it leaves everything in place for a second try, while Yes clears
    // configUnreadable and takes the hotkey.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        fwtest::MessageBoxWatcher boxes(answer);
        // Both observations start at failing values, so the checks also fail if the callback never
        // runs.
        std::atomic<DWORD> heldWhileOpen{~0u};
        std::atomic<bool> runChangedWhileOpen{true};
        boxes.OnOpen([&](HWND) {
            // ApplySettings is still waiting for the answer at this moment, so this sees the state
            // from before the decision. Zero means the combination could still be registered.
            heldWhileOpen = fwtest::HotkeyRegistrationError('K', MOD_CONTROL | MOD_ALT);
            fw::RunValue now;
            std::wstring readError;
            // A failed read counts as a change, so that it cannot pass unnoticed.
            runChangedWhileOpen = !fw::ReadRunValue(now, readError) || !(now == runBefore);
        });
        EXPECT_EQ(fw::ApplySettings(app_), answer == IDYES);
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{L"配置文件启动时无法读取，保存将用当前设置覆盖它。仍要保存？"});
        EXPECT_EQ(heldWhileOpen.load(), 0u) << "the new hotkey was registered before the question";
        EXPECT_FALSE(runChangedWhileOpen.load()) << "the Run entry changed before the question";
        fw::RunValue runAfter;
        ASSERT_TRUE(fw::ReadRunValue(runAfter, error));
        if (answer == IDNO) {
            EXPECT_EQ(fwtest::ReadFileBytes(app_.configPath), "kept as it was");
            EXPECT_EQ(fwtest::HotkeyRegistrationError('K', MOD_CONTROL | MOD_ALT), 0u);
            EXPECT_EQ(runAfter, runBefore);
            EXPECT_NE(app_.liveConfig.Hotkeys[0], wanted);
        } else {
            EXPECT_EQ(fw::ReadConfigFile(app_.configPath).Hotkeys[0], wanted);
            // This error shows that the combination is now held, here by the app's hotkey manager.
            EXPECT_EQ(fwtest::HotkeyRegistrationError('K', MOD_CONTROL | MOD_ALT),
                      DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
            EXPECT_NE(runAfter, runBefore);
            EXPECT_EQ(app_.liveConfig.Hotkeys[0], wanted);
            EXPECT_FALSE(app_.configUnreadable);
        }
    }
    // The manager was given the window of host, a local that ends before app_ does, so it is
    // released here. The Run entry is then put back as it was found.
    app_.hotkeys.reset();
    ASSERT_TRUE(fw::WriteRunValue(runBefore, error)) << testing::PrintToString(error);
}

// After a display change the settings window is back in its monitor's work
// area, cut to it when it is larger, so that its buttons can be reached.
TEST_F(SettingsWindowTest, ADisplayChangeBringsTheWindowBackIntoTheWorkArea) {
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor));
    // The expectations below assume a work area at least 975 pixels wide; in a narrower one the
    // width would be cut as well.
    const RECT work = monitor.rcWork;
    // As if the display had been larger: partly beyond the right and bottom
    // edges and taller than the work area.
    const LONG tall = work.bottom - work.top + 150;
    // Only 400 of the 975 pixels lie left of the work area's right edge. With a right edge of 1920
    // the window spans 1520 to 2495 and has to move left by 575, while its excess height can only
    // be cut.
    SetWindowPos(window, nullptr, work.right - 400, work.top + 200, 975, tall, SWP_NOZORDER | SWP_NOACTIVATE);
    // Called directly, so the test needs no real change of the display mode.
    fw::OnDisplayChange(app_);
    Pump();
    RECT placed = {};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.right - placed.left, 975);
    EXPECT_EQ(placed.bottom - placed.top, work.bottom - work.top);
    EXPECT_EQ(placed.right, work.right);
    EXPECT_EQ(placed.top, work.top);
    // 关闭, the last control, can be scrolled to within the window.
    SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_LE(PlaceOf(IDCANCEL).bottom, Client().bottom);
}

}  // namespace
