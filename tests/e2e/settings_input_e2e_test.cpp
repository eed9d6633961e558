// The settings and coordinate windows of the real program under real mouse
// and keyboard input: where the focus is, what a click hits, what a key does.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "com_test.h"
#include "config/config.h"
#include "config/config_reader.h"
#include "fernwick_process.h"
#include "hotkey_holder.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "settings_driving.h"
#include "test_support.h"
#include "ui/coordinate_window.h"

namespace {

using fwtest::FernwickInstance;

class SettingsInputE2E : public fwtest::ComTest {
protected:
    // Starts the program with its settings window open.
    HWND Start(FernwickInstance& app) {
        fw::Config config;
        config.StartupTray = false;
        if (!app.StartWith(config)) return nullptr;
        return fwtest::WaitForSettingsWindow(app.id());
    }
    static std::string Ini(const FernwickInstance& app) { return fwtest::ReadFileBytes(app.PathIn(L"Fernwick.ini")); }
    static HWND FocusOf(HWND window) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
    }
    // Whether the window's thread is in the system's move or size loop.
    static bool InMoveOrSize(HWND window) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
               (info.flags & GUI_INMOVESIZE) != 0;
    }
    // A control's rectangle in the window's client coordinates.
    static RECT InClient(HWND window, int id) {
        RECT r = {};
        GetWindowRect(GetDlgItem(window, id), &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static LONG ClientHeight(HWND window) {
        RECT client = {};
        GetClientRect(window, &client);
        return client.bottom;
    }
    // Makes the window just tall enough to show the top `visible` rows of a
    // control at the bottom edge of its client area (scrolled to the top).
    static bool ShowOnlyTopOf(HWND window, int id, int visible) {
        for (int round = 0; round < 4; ++round) {
            const LONG wanted = InClient(window, id).top + visible;
            const LONG client = ClientHeight(window);
            if (client == wanted) return true;
            RECT frame = {};
            GetWindowRect(window, &frame);
            SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + wanted - client,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            fwtest::WaitFor([&] { return ClientHeight(window) != client; }, 2000);
        }
        return ClientHeight(window) == InClient(window, id).top + visible;
    }
};

// The window opens with X selected: a value typed at once replaces it.
TEST_F(SettingsInputE2E, TypingIntoANewCoordinateWindowReplacesX) {
    FernwickInstance app;
    fw::Config config;
    ASSERT_TRUE(app.StartWith(config));
    HWND coordinates = fwtest::OpenSelectionCoordinates(app.id(), app.host());
    ASSERT_NE(coordinates, nullptr);
    HWND x = GetDlgItem(coordinates, 301);
    ASSERT_TRUE(fwtest::WaitFor([&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return GetForegroundWindow() == coordinates &&
               GetGUIThreadInfo(GetWindowThreadProcessId(coordinates, nullptr), &info) && info.hwndFocus == x;
    }));
    ASSERT_EQ(fwtest::ControlText(coordinates, 301), L"0");
    for (const WORD key : {WORD('1'), WORD('0'), WORD('0')}) fwtest::PressKeys({key});
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::ControlText(coordinates, 301) == L"100"; }, 3000))
        << testing::PrintToString(fwtest::ControlText(coordinates, 301));
    PostMessageW(coordinates, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindow(coordinates); }));
}

// A click on a control that is only partly in view acts on it; the control
// comes into view only once the button is up.
TEST_F(SettingsInputE2E, AClickOnAPartlyVisibleControlActsOnIt) {
    FernwickInstance app;
    HWND settings = Start(app);
    ASSERT_NE(settings, nullptr);
    const auto clickBottomEdge = [&](int id) {
        SetForegroundWindow(settings);
        fwtest::WaitFor([&] { return GetForegroundWindow() == settings; }, 3000);
        SendMessageW(settings, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        ASSERT_TRUE(ShowOnlyTopOf(settings, id, 10)) << id;
        RECT control = {};
        GetWindowRect(GetDlgItem(settings, id), &control);
        POINT bottom = {0, ClientHeight(settings)};
        ClientToScreen(settings, &bottom);
        // Three pixels above the edge, on the check box's square or the button's face.
        fwtest::MoveMouse(control.left + 8 + (id == IDOK ? 30 : 0), bottom.y - 3);
        fwtest::LeftDown();
        fwtest::LeftUp();
        // Once the button is up the control is scrolled into view.
        EXPECT_TRUE(fwtest::WaitFor([&] { return InClient(settings, id).bottom <= ClientHeight(settings); }, 3000))
            << id;
    };

    // 截图包含原始光标, off in the defaults.
    ASSERT_EQ(IsDlgButtonChecked(settings, 125), BST_UNCHECKED);
    clickBottomEdge(125);
    EXPECT_TRUE(fwtest::WaitFor([&] { return IsDlgButtonChecked(settings, 125) == BST_CHECKED; }, 3000));

    // 保存设置 saves what the window shows, the check box included.
    const std::string before = Ini(app);
    clickBottomEdge(IDOK);
    EXPECT_TRUE(fwtest::WaitFor([&] { return Ini(app) != before; }, 5000));
    EXPECT_TRUE(fw::ReadConfigFile(app.PathIn(L"Fernwick.ini")).IncludeCursor);
}

// Away to another program and back by a click on the caption: the control
// that had the focus has it again, and typing goes there.
TEST_F(SettingsInputE2E, TheFocusedControlIsBackAfterSwitchingAway) {
    FernwickInstance app;
    HWND settings = Start(app);
    ASSERT_NE(settings, nullptr);
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 1300 600 300 200 Elsewhere");
    HWND elsewhere = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"Elsewhere", other.id());
    ASSERT_NE(elsewhere, nullptr);

    SetDlgItemTextW(settings, 122, L"shot");
    fwtest::FocusControl(settings, 122);
    ASSERT_EQ(FocusOf(settings), GetDlgItem(settings, 122));
    SendDlgItemMessageW(settings, 122, EM_SETSEL, 4, 4);  // the caret at the end

    fwtest::MoveMouse(1450, 700);
    fwtest::LeftDown();
    fwtest::LeftUp();
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == elsewhere; }));

    RECT frame = {};
    GetWindowRect(settings, &frame);
    POINT clientTop = {0, 0};
    ClientToScreen(settings, &clientTop);
    fwtest::MoveMouse((frame.left + frame.right) / 2, (frame.top + clientTop.y) / 2);
    fwtest::LeftDown();
    fwtest::LeftUp();
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == settings; }));
    // A press on the caption starts Wine's move loop. Under load the release
    // can be taken from the queue before the loop looks for it; the loop then
    // waits for another and takes every key meanwhile, as it would from a
    // user still holding the button. Such a user lets go again.
    if (!fwtest::WaitFor([&] { return !InMoveOrSize(settings); }, 1000)) {
        fwtest::LeftUp();
        EXPECT_TRUE(fwtest::WaitFor([&] { return !InMoveOrSize(settings); }));
    }
    EXPECT_TRUE(fwtest::WaitFor([&] { return FocusOf(settings) == GetDlgItem(settings, 122); }, 3000));
    fwtest::PressKeys({'X'});
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::ControlText(settings, 122) == L"shotx"; }, 3000))
        << testing::PrintToString(fwtest::ControlText(settings, 122));
}

// Backspace, a real key at the X server, empties a hotkey control; saved,
// the slot is stored as none and its combination is free.
TEST_F(SettingsInputE2E, BackspaceClearsAHotkeyForGood) {
    FernwickInstance app;
    HWND settings = Start(app);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(fwtest::HotkeyRegistrationError(VK_F2, MOD_CONTROL | MOD_SHIFT), 1409u);
    fwtest::FocusControl(settings, 110);
    ASSERT_EQ(FocusOf(settings), GetDlgItem(settings, 110));
    ASSERT_TRUE(fwtest::PressXKey(L"BackSpace"));
    ASSERT_TRUE(fwtest::WaitFor([&] { return SendDlgItemMessageW(settings, 110, HKM_GETHOTKEY, 0, 0) == 0; }, 3000))
        << SendDlgItemMessageW(settings, 110, HKM_GETHOTKEY, 0, 0);
    fwtest::ClickControl(settings, IDOK);
    EXPECT_TRUE(fwtest::WaitFor([&] { return fw::ReadConfigFile(app.PathIn(L"Fernwick.ini")).Hotkeys[0].key == 0; }));
    const std::string ini = Ini(app);
    const std::wstring text(reinterpret_cast<const wchar_t*>(ini.data()), ini.size() / 2);
    EXPECT_NE(text.find(L"\r\nHotkey0=0,0\r\n"), std::wstring::npos);
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F2, MOD_CONTROL | MOD_SHIFT), 0u);
    // After a restart the slot stays empty instead of taking its default.
    app.Stop();
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F2, MOD_CONTROL | MOD_SHIFT), 0u);
}

}  // namespace

namespace {

constexpr UINT kCtrlShift = MOD_CONTROL | MOD_SHIFT;

// The defaults hold Ctrl+Shift+F2 (region), F3 (fixed region) and F4 (full
// screen). While a hotkey field has the focus they are the system's again, so
// that the field takes any combination; they come back when the focus goes.
TEST_F(SettingsInputE2E, OurOwnHotkeyTypedIntoAHotkeyFieldIsTypedNotCaptured) {
    FernwickInstance app;
    HWND settings = Start(app);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(fwtest::HotkeyRegistrationError(VK_F2, kCtrlShift), 1409u);

    // 上次区域 (action 3), then the region capture's own combination.
    fwtest::FocusControl(settings, 113);
    ASSERT_EQ(FocusOf(settings), GetDlgItem(settings, 113));
    EXPECT_TRUE(fwtest::WaitFor([] { return fwtest::HotkeyRegistrationError(VK_F2, kCtrlShift) == 0; }))
        << "still held while typing";
    fwtest::PressKeys({VK_CONTROL, VK_SHIFT, VK_F2});
    EXPECT_TRUE(fwtest::WaitFor([&] {
        return LOWORD(SendDlgItemMessageW(settings, 113, HKM_GETHOTKEY, 0, 0)) ==
               MAKEWORD(VK_F2, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    }));
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id(), 1000), nullptr) << "a capture started";
    EXPECT_TRUE(IsWindowVisible(settings));

    // Tab to the next field: still typing, still suspended.
    fwtest::PressKeys({VK_TAB});
    ASSERT_TRUE(fwtest::WaitFor([&] { return FocusOf(settings) == GetDlgItem(settings, 114); }));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F4, kCtrlShift), 0u);

    // A click into the folder field ends it: all three are held again, and
    // the region hotkey captures (the unsaved field changed nothing).
    fwtest::FocusControl(settings, 120);
    EXPECT_TRUE(fwtest::WaitFor([] { return fwtest::HotkeyRegistrationError(VK_F2, kCtrlShift) == 1409u; }));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F3, kCtrlShift), 1409u);
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F4, kCtrlShift), 1409u);
    EXPECT_EQ(fwtest::ControlText(settings, 137), L"热键状态：已注册 3 / 8 个动作（未绑定的动作可用托盘菜单）。");
    fwtest::PressKeys({VK_CONTROL, VK_SHIFT, VK_F2});
    EXPECT_TRUE(fwtest::WaitForOverlayInput(app.id())) << "the hotkey does not work again";
}

TEST_F(SettingsInputE2E, HotkeysComeBackWhenTheWindowClosesAndARefusedOneIsNamed) {
    FernwickInstance app;
    HWND settings = Start(app);
    ASSERT_NE(settings, nullptr);

    // Closed with the focus in a field: registered again.
    fwtest::FocusControl(settings, 110);
    ASSERT_TRUE(fwtest::WaitFor([] { return fwtest::HotkeyRegistrationError(VK_F3, kCtrlShift) == 0; }));
    PostMessageW(settings, WM_CLOSE, 0, 0);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindowVisible(settings); }));
    EXPECT_TRUE(fwtest::WaitFor([] { return fwtest::HotkeyRegistrationError(VK_F3, kCtrlShift) == 1409u; }));

    // Another program takes the full-screen combination while the user types:
    // it cannot come back, and the status line says which action lost it.
    PostMessageW(app.host(), WM_COMMAND, 1009, 0);
    ASSERT_EQ(fwtest::WaitForSettingsWindow(app.id()), settings);
    fwtest::FocusControl(settings, 111);
    ASSERT_TRUE(fwtest::WaitFor([] { return fwtest::HotkeyRegistrationError(VK_F4, kCtrlShift) == 0; }));
    fwtest::HotkeyHolder holder(VK_F4, kCtrlShift);
    ASSERT_TRUE(holder.holding());
    fwtest::FocusControl(settings, 120);
    EXPECT_TRUE(fwtest::WaitFor([&] {
        return fwtest::ControlText(settings, 137) ==
               L"快捷键被系统或其他软件占用（动作 3）。热键状态：已注册 2 / 8 个动作（未绑定的动作可用托盘菜单）。";
    })) << testing::PrintToString(fwtest::ControlText(settings, 137));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F2, kCtrlShift), 1409u);
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F3, kCtrlShift), 1409u);

    // Once the other program lets go, saving takes it back and clears the note.
    holder.Release();
    fwtest::ClickControl(settings, IDOK);
    EXPECT_TRUE(fwtest::WaitFor([&] {
        return fwtest::ControlText(settings, 137) == L"热键状态：已注册 3 / 8 个动作（未绑定的动作可用托盘菜单）。";
    })) << testing::PrintToString(fwtest::ControlText(settings, 137));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F4, kCtrlShift), 1409u);
}

}  // namespace
