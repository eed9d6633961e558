// The settings window of the real program, driven through its controls:
// saving, validation, the logon entry and the coordinate entry window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <functional>
#include <string>

#include "com_test.h"
#include "config/auto_start.h"
#include "config/config_reader.h"
#include "config/config_writer.h"
#include "fernwick_process.h"
#include "hotkey_holder.h"
#include "input.h"
#include "message_box_watcher.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "pixel_checks.h"
#include "settings_driving.h"
#include "ui/coordinate_input.h"
#include "ui/coordinate_window.h"
#include "ui/settings_folder.h"
#include "ui/settings_logic.h"

namespace {

using fwtest::FernwickInstance;

constexpr UINT kCtrlShift = MOD_CONTROL | MOD_SHIFT;
constexpr BYTE kControlCtrlShift = HOTKEYF_CONTROL | HOTKEYF_SHIFT;
const wchar_t* const kInvalidHotkeyText = L"热键需包含 Ctrl、Alt 或 Shift；F12、Esc 和 Windows 键不可用。";

std::string FileBytesOf(const fw::Config& config) {
    const std::wstring text = fw::ConfigFileText(config);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

class SettingsE2E : public fwtest::ComTest {
protected:
    // Starts the program with its settings window open; config.Folder is the
    // instance's shots folder unless the caller chose one.
    HWND Start(FernwickInstance& app, fw::Config& config) {
        config.StartupTray = false;
        if (config.Folder == fw::Config().Folder) config.Folder = app.ShotsFolder();
        if (!app.StartWith(config)) return nullptr;
        return fwtest::WaitForSettingsWindow(app.id());
    }
    static std::string Ini(const FernwickInstance& app) { return fwtest::ReadFileBytes(app.PathIn(L"Fernwick.ini")); }
    static testing::AssertionResult NoMessageBox(const FernwickInstance& app) {
        const HWND box = fwtest::FindTopWindow(L"#32770", nullptr, app.id(), 500);
        if (!box) return testing::AssertionSuccess();
        const std::wstring text = fwtest::MessageBoxText(box);
        return testing::AssertionFailure() << "a box is open: " << testing::PrintToString(text);
    }
    static WORD HotkeyIn(HWND settings, int id) {
        return LOWORD(SendDlgItemMessageW(settings, id, HKM_GETHOTKEY, 0, 0));
    }
};

TEST_F(SettingsE2E, SavingWritesExactlyTheNewValuesAndMovesTheHotkey) {
    FernwickInstance app;
    fw::Config config;
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    const std::wstring folder = app.PathIn(L"新的截图");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));

    SetDlgItemTextW(settings, 120, folder.c_str());
    SetDlgItemTextW(settings, 122, L"{mode}_{w}x{h}");
    // The full-screen action gets Ctrl+Alt+F9, typed into its hotkey control.
    fwtest::FocusControl(settings, 112);
    fwtest::PressKeys({VK_CONTROL, VK_MENU, VK_F9});
    ASSERT_TRUE(fwtest::WaitFor([&] { return HotkeyIn(settings, 112) == MAKEWORD(VK_F9, HOTKEYF_CONTROL | HOTKEYF_ALT); }));
    fwtest::ClickControl(settings, IDOK);

    fw::Config expected = config;
    expected.Folder = folder;
    expected.Pattern = L"{mode}_{w}x{h}";
    expected.Hotkeys[2] = {VK_F9, MOD_CONTROL | MOD_ALT};
    EXPECT_TRUE(fwtest::WaitFor([&] { return Ini(app) == FileBytesOf(expected); }));
    EXPECT_TRUE(NoMessageBox(app));
    EXPECT_TRUE(IsWindowVisible(settings));  // saving keeps the window open
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F9, MOD_CONTROL | MOD_ALT), 1409u);
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F4, kCtrlShift), 0u);  // the old combination is free
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F2, kCtrlShift), 1409u);

    // The new combination captures, into the new folder under the new pattern.
    const fwtest::PatternWindow focus(10, 10, 40, 40);
    SetForegroundWindow(focus.hwnd());
    fwtest::WaitFor([&] { return GetForegroundWindow() == focus.hwnd(); });
    fwtest::PressKeys({VK_CONTROL, VK_MENU, VK_F9});
    const std::wstring shot = folder + L"\\fullscreen_" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                              std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L".png";
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::FileExists(shot); }, 15000));
}

TEST_F(SettingsE2E, ACombinationHeldElsewhereNamesTheActionAndChangesNothing) {
    fwtest::HotkeyHolder holder(VK_F8, kCtrlShift);
    ASSERT_TRUE(holder.holding());
    FernwickInstance app;
    fw::Config config;
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    const std::string before = Ini(app);

    SetDlgItemTextW(settings, 122, L"changed_{mode}");
    fwtest::SetHotkeyControl(settings, 114, MAKEWORD(VK_F8, kControlCtrlShift));  // current window, action 5
    fwtest::ClickControl(settings, IDOK);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id()), L"快捷键被系统或其他软件占用（动作 5）。");
    EXPECT_EQ(Ini(app), before);
    for (const UINT key : {VK_F2, VK_F3, VK_F4}) EXPECT_EQ(fwtest::HotkeyRegistrationError(key, kCtrlShift), 1409u);
    // The old full-screen hotkey still captures, still under the old pattern.
    const fwtest::DecodedPng png = app.HotkeyShot({VK_CONTROL, VK_SHIFT, VK_F4});
    EXPECT_EQ(png.hr, S_OK);
    const auto names = fwtest::ListFiles(app.ShotsFolder(), L"shot_*.png");
    EXPECT_EQ(names.size(), 1u);
}

// A folder that does not exist is offered for creation: No keeps the window
// with the field selected and changes nothing; Yes makes it with its
// missing parents and saves.
TEST_F(SettingsE2E, AMissingFolderIsCreatedWithItsParentsOnYes) {
    FernwickInstance app;
    fw::Config config;
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    const std::string before = Ini(app);
    const std::wstring wanted = app.PathIn(L"new\\deeper\\shots");
    SetDlgItemTextW(settings, 120, wanted.c_str());

    fwtest::ClickControl(settings, IDOK);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id(), IDNO), fw::kCreateFolderQuestion);
    EXPECT_TRUE(NoMessageBox(app));
    EXPECT_EQ(Ini(app), before);
    EXPECT_EQ(GetFileAttributesW(app.PathIn(L"new").c_str()), INVALID_FILE_ATTRIBUTES) << "nothing made on No";
    ASSERT_TRUE(IsWindowVisible(settings));
    // The field has the focus with its text selected, ready to be corrected.
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof(gui);
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(settings, nullptr), &gui));
    EXPECT_EQ(gui.hwndFocus, GetDlgItem(settings, 120));
    DWORD start = 0, end = 0;
    SendDlgItemMessageW(settings, 120, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, wanted.size());

    fwtest::ClickControl(settings, IDOK);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id(), IDYES), fw::kCreateFolderQuestion);
    EXPECT_TRUE(fwtest::WaitFor([&] { return Ini(app) != before; }));
    const DWORD attributes = GetFileAttributesW(wanted.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    fw::Config saved = config;
    saved.Folder = wanted;
    EXPECT_EQ(Ini(app), FileBytesOf(saved));
    EXPECT_TRUE(NoMessageBox(app));
    // Captures land there.
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::ListFiles(wanted, L"*.png").size() == 1; }));
}

TEST_F(SettingsE2E, InvalidInputIsRefusedWithItsMessageAndNothingSaved) {
    FernwickInstance app;
    fw::Config config;
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    const std::string before = Ini(app);
    const auto setText = [&](int id, std::wstring text) {
        return [=] { SetDlgItemTextW(settings, id, text.c_str()); };
    };
    const auto setHotkey = [&](int id, WORD value) { return [=] { fwtest::SetHotkeyControl(settings, id, value); }; };
    const struct {
        const char* name;
        std::function<void()> change;
        std::wstring message;
    } cases[] = {
        {"unknown placeholder", setText(122, L"{foo}.png"), fw::kPatternRejectedText},
        {"reserved name", setText(122, L"CON"), fw::kPatternRejectedText},
        {"illegal character", setText(122, L"a|b"), fw::kPatternRejectedText},
        {"relative folder", setText(120, L"shots"), fw::kFolderRejectedText},
        {"folder is a file", setText(120, app.exePath()), fw::kFolderRejectedText},
        {"hotkey without modifier", setHotkey(113, MAKEWORD('A', 0)), kInvalidHotkeyText},
        {"F12", setHotkey(113, MAKEWORD(VK_F12, HOTKEYF_CONTROL)), kInvalidHotkeyText},
        {"two actions, one combination", setHotkey(113, MAKEWORD(VK_F2, kControlCtrlShift)),
         L"两个动作使用了相同的快捷键。"},
    };
    for (const auto& c : cases) {
        c.change();
        fwtest::ClickControl(settings, IDOK);
        EXPECT_EQ(fwtest::TakeMessageBox(app.id()), c.message) << c.name;
        EXPECT_EQ(Ini(app), before) << c.name;
        SetDlgItemTextW(settings, 120, config.Folder.c_str());
        SetDlgItemTextW(settings, 122, config.Pattern.c_str());
        fwtest::SetHotkeyControl(settings, 113, 0);
    }

    // The fixed-coordinate button applies first: a bad folder keeps its window shut.
    SetDlgItemTextW(settings, 120, L"relative\\folder");
    fwtest::ClickControl(settings, 133);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id()), fw::kFolderRejectedText);
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickCoordinates", nullptr, app.id(), 300), nullptr);
    SetDlgItemTextW(settings, 120, config.Folder.c_str());

    // While a capture runs nothing is applied; the window returns afterwards.
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));
    EXPECT_FALSE(IsWindowVisible(settings));
    PostMessageW(settings, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id()), L"请先完成或取消当前截图，再保存设置。");
    EXPECT_EQ(Ini(app), before);
    HWND overlay = fwtest::FindTopWindow(L"FernwickOverlay", nullptr, app.id());
    SetForegroundWindow(overlay);
    fwtest::WaitFor([&] { return GetForegroundWindow() == overlay; }, 3000);
    fwtest::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(settings) != FALSE; }));
}

TEST_F(SettingsE2E, AHotkeyTakenAtStartIsReportedAndMendedInTheSettings) {
    fwtest::HotkeyHolder holder(VK_F3, kCtrlShift);
    ASSERT_TRUE(holder.holding());
    FernwickInstance app;
    app.WriteConfig(fw::Config());
    ASSERT_TRUE(app.Start(L"--tray"));
    EXPECT_EQ(fwtest::TakeMessageBox(app.id()),
              L"快捷键被系统或其他软件占用（动作 2）。\r\n请在设置中修改热键；托盘菜单仍可截图。");
    // Even with --tray the settings open, showing that no hotkey is in force.
    HWND settings = fwtest::WaitForSettingsWindow(app.id());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::ControlText(settings, 137).find(L"已注册 0 / 8") != std::wstring::npos; }));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F2, kCtrlShift), 0u);

    fwtest::SetHotkeyControl(settings, 111, MAKEWORD(VK_F6, kControlCtrlShift));
    fwtest::ClickControl(settings, IDOK);
    EXPECT_TRUE(fwtest::WaitFor([&] {
        return fwtest::ControlText(settings, 137) == L"热键状态：已注册 3 / 8 个动作（未绑定的动作可用托盘菜单）。";
    }));
    EXPECT_EQ(fw::ReadConfigFile(app.PathIn(L"Fernwick.ini")).Hotkeys[1], (fw::HotkeyBinding{VK_F6, MOD_CONTROL | MOD_SHIFT}));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F2, kCtrlShift), 1409u);
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F6, kCtrlShift), 1409u);
}

TEST_F(SettingsE2E, HotkeyEditsTakeEffectOnlyWhenSaved) {
    FernwickInstance app;
    fw::Config config;
    config.Hotkeys[0] = {VK_F10, MOD_CONTROL | MOD_ALT};
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    const std::string before = Ini(app);

    // 恢复默认热键 then 关闭: the controls changed, nothing else did.
    fwtest::ClickControl(settings, 134);
    ASSERT_TRUE(fwtest::WaitFor([&] { return HotkeyIn(settings, 110) == MAKEWORD(VK_F2, kControlCtrlShift); }));
    fwtest::ClickControl(settings, IDCANCEL);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindowVisible(settings); }));
    EXPECT_TRUE(IsWindow(settings));
    EXPECT_EQ(Ini(app), before);
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F10, MOD_CONTROL | MOD_ALT), 1409u);
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F2, kCtrlShift), 0u);

    // Reopened from the tray menu's command it is the same window, still
    // showing the unsaved defaults.
    PostMessageW(app.host(), WM_COMMAND, 1009, 0);
    ASSERT_EQ(fwtest::WaitForSettingsWindow(app.id()), settings);
    EXPECT_EQ(HotkeyIn(settings, 110), MAKEWORD(VK_F2, kControlCtrlShift));
}

TEST_F(SettingsE2E, BrowsingOpensTheFolderChooserOwnedByTheWindow) {
    FernwickInstance app;
    fw::Config config;
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    fwtest::ClickControl(settings, 121);
    HWND chooser = nullptr;
    ASSERT_TRUE(fwtest::WaitFor([&] {
        chooser = fwtest::FindTopWindow(L"#32770", nullptr, app.id(), 0);
        return chooser != nullptr;
    }));
    EXPECT_EQ(GetWindow(chooser, GW_OWNER), settings);
    fwtest::SaveScreenshotIfAsked(L"settings-browse");
    PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindow(chooser); }));
    // Cancelled: the folder is as it was, and nothing was applied.
    EXPECT_EQ(fwtest::ControlText(settings, 120), config.Folder);
}

// Leaves the prefix's Run value as the test found it.
class RunValueGuard {
public:
    RunValueGuard() {
        std::wstring error;
        fw::ReadRunValue(saved_, error);
    }
    ~RunValueGuard() {
        std::wstring error;
        fw::WriteRunValue(saved_, error);
    }
    RunValueGuard(const RunValueGuard&) = delete;
    RunValueGuard& operator=(const RunValueGuard&) = delete;

private:
    fw::RunValue saved_;
};

fw::RunValue RunNow() {
    fw::RunValue value;
    std::wstring error;
    fw::ReadRunValue(value, error);
    return value;
}

TEST_F(SettingsE2E, AutoStartFollowsTheCheckBoxAndIsPutBackWhenTheFileCannotBeWritten) {
    const RunValueGuard guard;
    std::wstring error;
    ASSERT_TRUE(fw::WriteRunValue(fw::RunValue(), error));
    FernwickInstance app;
    fw::Config config;
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    const std::wstring ini = app.PathIn(L"Fernwick.ini");

    ASSERT_TRUE(fwtest::ClickCheckBoxTo(settings, 102, BST_CHECKED));
    fwtest::ClickControl(settings, IDOK);
    ASSERT_TRUE(fwtest::WaitFor([&] { return fw::ReadConfigFile(ini).AutoRun; }));
    const fw::RunValue on = RunNow();
    EXPECT_EQ(on.type, static_cast<uint32_t>(REG_SZ));
    EXPECT_EQ(on, fw::AutoRunValue(app.exePath()));

    ASSERT_TRUE(fwtest::ClickCheckBoxTo(settings, 102, BST_UNCHECKED));
    fwtest::ClickControl(settings, IDOK);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !fw::ReadConfigFile(ini).AutoRun; }));
    EXPECT_FALSE(RunNow().present);

    // Unchanged, the option leaves whatever the registry holds alone.
    const std::wstring foreignText = L"%TEMP%\\another.exe /x";
    const auto* foreignBytes = reinterpret_cast<const uint8_t*>(foreignText.c_str());
    const fw::RunValue foreign{true, REG_EXPAND_SZ, {foreignBytes, foreignBytes + (foreignText.size() + 1) * 2}};
    ASSERT_TRUE(fw::WriteRunValue(foreign, error));
    SetDlgItemTextW(settings, 122, L"kept_{mode}");
    fwtest::ClickControl(settings, IDOK);
    ASSERT_TRUE(fwtest::WaitFor([&] { return fw::ReadConfigFile(ini).Pattern == L"kept_{mode}"; }));
    EXPECT_EQ(RunNow(), foreign);

    // A file that cannot be replaced (a folder has taken its name; Wine
    // replaces read-only files): the message, and the foreign value back
    // byte for byte.
    ASSERT_TRUE(DeleteFileW(ini.c_str()));
    ASSERT_TRUE(CreateDirectoryW(ini.c_str(), nullptr));
    ASSERT_TRUE(fwtest::ClickCheckBoxTo(settings, 102, BST_CHECKED));
    fwtest::ClickControl(settings, IDOK);
    const std::wstring message = fwtest::TakeMessageBox(app.id());
    EXPECT_EQ(message.rfind(L"配置发布失败：", 0), 0u) << testing::PrintToString(message);
    EXPECT_EQ(RunNow(), foreign);
    EXPECT_NE(GetFileAttributesW(ini.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_TRUE(fwtest::ListFiles(app.folder(), L"Fernwick.ini.tmp-*").empty());
    RemoveDirectoryW(ini.c_str());
}

TEST_F(SettingsE2E, TypedCoordinatesReplaceTheSelectionPixelExactly) {
    const fwtest::PatternWindow pattern(200, 150, 600, 400);
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"{mode}_{w}x{h}";
    ASSERT_TRUE(app.StartWith(config));
    HWND coordinates = fwtest::OpenSelectionCoordinates(app.id(), app.host());
    ASSERT_NE(coordinates, nullptr);
    // Nothing selected yet: the monitor under the cursor.
    EXPECT_EQ(fwtest::ControlText(coordinates, 301), L"0");
    EXPECT_EQ(fwtest::ControlText(coordinates, 302), L"0");
    EXPECT_EQ(fwtest::ControlText(coordinates, 303), std::to_wstring(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(fwtest::ControlText(coordinates, 304), std::to_wstring(GetSystemMetrics(SM_CYSCREEN)));
    fwtest::SaveScreenshotIfAsked(L"coordinates-selection");

    // A refusal keeps the window and what was typed.
    SetDlgItemTextW(coordinates, 303, L"0");
    fwtest::ClickControl(coordinates, IDOK);
    EXPECT_EQ(fwtest::TakeMessageBox(app.id()), fw::kCoordinateRejectedText);
    EXPECT_TRUE(IsWindow(coordinates));
    EXPECT_EQ(fwtest::ControlText(coordinates, 303), L"0");

    const wchar_t* const values[] = {L"250", L"200", L"300", L"220"};
    for (int i = 0; i < 4; ++i) SetDlgItemTextW(coordinates, 301 + i, values[i]);
    SetForegroundWindow(coordinates);
    fwtest::WaitFor([&] { return GetForegroundWindow() == coordinates; }, 3000);
    fwtest::PressKeys({VK_RETURN});
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindow(coordinates); }));
    // The overlay has the keyboard back: Enter there saves the typed rectangle.
    ASSERT_TRUE(fwtest::WaitFor([&] {
        wchar_t name[64] = {};
        GetClassNameW(GetForegroundWindow(), name, 64);
        return std::wstring(name) == L"FernwickOverlay";
    }));
    fwtest::PressKeys({VK_RETURN});
    app.ExpectOnePatternShot(L"region_300x220.png", {250, 200, 550, 420}, {200, 150});
}

TEST_F(SettingsE2E, TypedFixedRegionIsStoredShownAndCapturedByItsHotkey) {
    FernwickInstance app;
    fw::Config config;
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    fwtest::ClickControl(settings, 133);
    HWND coordinates = fwtest::WaitForShownWindow(L"FernwickCoordinates", fw::kCoordinateFixedTitle, app.id());
    ASSERT_NE(coordinates, nullptr);
    EXPECT_EQ(GetWindow(coordinates, GW_OWNER), settings);
    fwtest::SaveScreenshotIfAsked(L"coordinates-fixed");
    // While it is open no capture starts: the request only raises it.
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    EXPECT_TRUE(app.WaitForShots(1, 1500).empty());

    const wchar_t* const values[] = {L"100", L"120", L"300", L"200"};
    for (int i = 0; i < 4; ++i) SetDlgItemTextW(coordinates, 301 + i, values[i]);
    fwtest::ClickControl(coordinates, IDOK);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindow(coordinates); }));

    const fw::Config stored = fw::ReadConfigFile(app.PathIn(L"Fernwick.ini"));
    EXPECT_TRUE(stored.FixedValid);
    EXPECT_FALSE(stored.FixedMode);
    EXPECT_EQ(stored.FixedRect, (fw::PixelRect{100, 120, 400, 320}));
    EXPECT_EQ(fwtest::ControlText(settings, 131), L"固定区域可用：X=100  Y=120  W=300  H=200 px · 显示器锚定");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(settings, 136)));

    // Shown only now, so that no closed window has left a hole in it.
    const fwtest::PatternWindow pattern(50, 80, 600, 400);
    fwtest::ExpectPatternPng(app.HotkeyShot({VK_CONTROL, VK_SHIFT, VK_F3}), {100, 120, 400, 320}, {50, 80});
}

}  // namespace

namespace {

// The window hidden for a capture comes back in front only when it was in
// front at the request; otherwise the window the user is in stays the
// foreground, so that a "current window" capture that follows takes it.
TEST_F(SettingsE2E, AfterACaptureTheWindowIsActivatedOnlyIfItWasInFront) {
    // Left of where the settings window opens, so that a click reaches it.
    fwtest::Process other(fwtest::EnvVar(L"FW_HELPER"), L"pattern_window 60 300 333 211 UserWindow");
    HWND user = fwtest::FindTopWindow(fwtest::PatternWindow::kClassName, L"UserWindow", other.id());
    ASSERT_NE(user, nullptr);
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"{mode}_{w}x{h}";
    HWND settings = Start(app, config);
    ASSERT_NE(settings, nullptr);
    const std::wstring screen =
        std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));

    // In front at the request: in front again afterwards.
    SetForegroundWindow(settings);
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == settings; }));
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    ASSERT_EQ(app.WaitForShots(1), std::vector<std::wstring>{L"fullscreen_" + screen + L".png"});
    EXPECT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(settings) && GetForegroundWindow() == settings; }));

    // Behind another program's window: shown again, but that window keeps the
    // foreground and is what the next "current window" capture takes.
    // A click into it, as the user goes there (another program may not take
    // the foreground from the settings window).
    fwtest::MoveMouse(60 + 333 / 2, 300 + 211 / 2);
    fwtest::LeftDown();
    fwtest::LeftUp();
    ASSERT_TRUE(fwtest::WaitFor([&] { return GetForegroundWindow() == user; }));
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    ASSERT_EQ(app.WaitForShots(2).size(), 2u);
    ASSERT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(settings) != FALSE; }));
    EXPECT_EQ(GetForegroundWindow(), user);
    EXPECT_FALSE(fwtest::WaitFor([&] { return GetForegroundWindow() != user; }, 1000)) << "the settings took it";
    PostMessageW(app.host(), WM_COMMAND, 1004, 0);
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::FileExists(app.ShotsFolder() + L"\\window_333x211.png"); }));
}

}  // namespace
