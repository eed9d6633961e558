/*
 * Checks what the notification area icon shows and how its messages are understood. For the menu,
 * a TrayMenuState becomes a list of items, BuildTrayMenu makes a system menu of that list, and
 * ReadMenu reads it back, so the tests compare what Windows holds; some tests stop at the item
 * list. The other tests call the functions for hotkey names, shell callbacks, balloons, tooltips
 * and session events directly with tables of input and expected result. Each test builds its own
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "app/exit_handling.h"
#include "app/host_ids.h"
#include "app/hotkey_label.h"
#include "app/tray_icon.h"
#include "app/tray_menu.h"
#include "app/tray_texts.h"

namespace {

// One menu entry as the system reports it. The text is a copy, so the entries stay usable after
// the menu is destroyed.
struct ReadItem {
    UINT id;
    std::wstring text;
    bool separator;
    bool grayed;
};

// Reads a menu back through the system, as the user would see it.
std::vector<ReadItem> ReadMenu(HMENU menu) {
    std::vector<ReadItem> items;
    // The count is -1 for an invalid menu handle; the loop then does not run and the list comes
    // back empty.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // The structure is filled in anew for each item because the call overwrites cch with the
        // length of the text it found. Left as it was, that length would be taken as the buffer
        // size for the next item.
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
        wchar_t text[256] = {};
        info.dwTypeData = text;
        info.cch = 256;
        // TRUE asks by position, since separators have no identifier of their own to ask by.
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({info.wID, text, (info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_GRAYED) != 0});
    }
    return items;
}

// The default hotkeys with none of the state flags set. The grey item test relies on those flags
// starting as false.
fw::TrayMenuState EmptyState() {
    fw::TrayMenuState state;
    state.hotkeys = fw::Config().Hotkeys;
    return state;
}

TEST(TrayMenu, LabelsInOrderWithHotkeyTextsAfterATab) {
    fw::UniqueMenu menu = fw::BuildTrayMenu(fw::TrayMenuItems(EmptyState()));
    ASSERT_TRUE(menu);
    const std::vector<ReadItem> items = ReadMenu(menu.get());
    struct Expected {
        UINT id;
        const wchar_t* text;
    };
    // The rows are in display order, which is not the order of the identifiers: 1002 and 1004 come
    // before 1001. A null text stands for a separator.
    const Expected expected[] = {
        {1000, L"区域截图\tCtrl + Shift + F2"},
        {1002, L"截全屏\tCtrl + Shift + F4"},
        {1004, L"当前窗口截图\t未设置"},
        {1001, L"固定区域快截\tCtrl + Shift + F3"},
        {1003, L"上次区域快截\t未设置"},
        {1005, L"延时截图…\t未设置"},
        {1040, L"滚动截图…\t未设置"},
        {1041, L"录制 GIF…\t未设置"},
        {0, nullptr},
        {1006, L"设置固定区域…"},
        {1007, L"打开保存目录"},
        {1008, L"定位上次保存文件"},
        {1009, L"设置…"},
        {1030, L"关于与第三方许可…"},
        {1035, L"隐藏 / 显示全部贴图"},
        {1036, L"关闭全部贴图"},
        {0, nullptr},
        {1010, L"退出"},
    };
    // This has to stop the test on a mismatch, because the loop uses the index of the menu items
    // for the expected rows too.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        if (!expected[i].text) {
            EXPECT_TRUE(items[i].separator) << i;
            // Only the kind of entry counts for a separator; going on would compare its text with
            // a null pointer.
            continue;
        }
        EXPECT_EQ(items[i].id, expected[i].id) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
    }
}

TEST(TrayMenu, ItemsNeedingStateAreGreyedUntilItExists) {
    // Kept in menu order, because grayedIds collects in that order and the vectors are compared
    // element by element.
    const UINT conditional[] = {1001, 1003, 1008, 1035, 1036};
    auto grayedIds = [](const fw::TrayMenuState& state) {
        fw::UniqueMenu menu = fw::BuildTrayMenu(fw::TrayMenuItems(state));
        std::vector<UINT> ids;
        for (const ReadItem& item : ReadMenu(menu.get())) {
            if (item.grayed && !item.separator) ids.push_back(item.id);
        }
        return ids;
    };
    fw::TrayMenuState state = EmptyState();
    EXPECT_EQ(grayedIds(state), std::vector<UINT>(std::begin(conditional), std::end(conditional)));

    state.fixedRegionValid = state.lastRegionKnown = state.lastSavedFileKnown = state.pinsExist = true;
    EXPECT_TRUE(grayedIds(state).empty());

    // Each condition enables exactly its own items.
    struct Case {
        // A pointer to member lets one loop set a different flag for each row.
        bool fw::TrayMenuState::*flag;
        std::vector<UINT> enabled;
    };
    const Case cases[] = {{&fw::TrayMenuState::fixedRegionValid, {1001}},
                          {&fw::TrayMenuState::lastRegionKnown, {1003}},
                          {&fw::TrayMenuState::lastSavedFileKnown, {1008}},
                          {&fw::TrayMenuState::pinsExist, {1035, 1036}}};
    for (const Case& c : cases) {
        fw::TrayMenuState one = EmptyState();
        one.*(c.flag) = true;
        // What stays grey is the full list less the items of this flag. With only lastRegionKnown
        // set that leaves 1001, 1008, 1035 and 1036.
        std::vector<UINT> expected;
        for (UINT id : conditional) {
            if (std::find(c.enabled.begin(), c.enabled.end(), id) == c.enabled.end()) expected.push_back(id);
        }
        EXPECT_EQ(grayedIds(one), expected);
    }
}

TEST(TrayMenu, AmpersandInAKeyNameIsDoubledAndTheLabelKept) {
    auto ampersandName = [](const fw::HotkeyBinding&) { return std::wstring(L"Ctrl + 7 & '"); };
    const auto items = fw::TrayMenuItems(EmptyState(), ampersandName);
    EXPECT_EQ(items[0].text, L"区域截图\tCtrl + 7 && '");
    for (const auto& item : items) {
        if (item.command == 1040) {
            EXPECT_EQ(item.text, L"滚动截图…\tCtrl + 7 && '");
        }
        if (item.command == 1041) {
            EXPECT_EQ(item.text, L"录制 GIF…\tCtrl + 7 && '");
        }
        // These commands have no hotkey text, so the substituted name must not reach them.
        if (item.command >= 1006 && item.command != 1040 && item.command != 1041) {
            EXPECT_EQ(item.text.find(L'&'), std::wstring::npos) << item.command;
        }
    }
}

TEST(TrayMenu, HotkeyTextsFollowTheConfiguration) {
    fw::TrayMenuState state = EmptyState();
    // Hotkeys are indexed by slot, not by place in the menu: slot 4 belongs to command 1004, the
    // third item.
    state.hotkeys[4] = {0x41, MOD_CONTROL | MOD_ALT};
    state.hotkeys[0] = {0, 0};
    const auto items = fw::TrayMenuItems(state);
    EXPECT_EQ(items[0].text, L"区域截图\t未设置");
    EXPECT_EQ(items[2].text, L"当前窗口截图\tCtrl + Alt + A");
}

TEST(HotkeyLabel, Table) {
    struct Case {
        fw::HotkeyBinding binding;
        const wchar_t* text;
    };
    // Modifiers are named in the fixed order Ctrl, Shift, Alt, whatever the order of their bits.
    // Function keys count from 0x70 as F1, so 0x87 is 23 further on, F24.
    const Case cases[] = {
        {{0, 0}, L"未设置"},
        {{0x41, MOD_CONTROL | MOD_SHIFT}, L"Ctrl + Shift + A"},
        {{0x70, MOD_ALT}, L"Alt + F1"},
        {{0x2C, 0}, L"Print Screen"},
        {{0x87, MOD_CONTROL | MOD_SHIFT | MOD_ALT}, L"Ctrl + Shift + Alt + F24"},
        {{0x30, MOD_SHIFT}, L"Shift + 0"},
        {{0x21, MOD_CONTROL}, L"Ctrl + Page Up"},
        {{0x13, MOD_ALT}, L"Alt + Pause"},
        {{0x90, MOD_ALT}, L"Alt + Num Lock"},
        {{0x2E, MOD_CONTROL}, L"Ctrl + Delete"},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::HotkeyLabel(c.binding), c.text) << c.binding.key;
}

TEST(HotkeyLabel, OtherKeysUseTheSystemNameOrTheCode) {
    // 0xFF has no scan code: the fallback names the code.
    EXPECT_EQ(fw::HotkeyLabel({0xFF, MOD_CONTROL}), L"Ctrl + VK 255");
    // The system names this key in its own language, so only the prefix and the presence of some
    // name after it are checked.
    const std::wstring space = fw::HotkeyLabel({VK_SPACE, MOD_CONTROL});
    EXPECT_EQ(space.rfind(L"Ctrl + ", 0), 0u);
    EXPECT_GT(space.size(), std::wstring(L"Ctrl + ").size());
}

TEST(TrayCallback, DecodingDependsOnTheShellVersion) {
    // With version 4 the event is in the low word of lParam and the icon in its high word, while
    // wParam holds the coordinates, here x 16 and y 5. The older form has the icon in wParam and
    // the event in lParam.
    const fw::TrayEvent v4 = fw::DecodeTrayCallback(true, 0x00050010, MAKELPARAM(WM_CONTEXTMENU, 1));
    EXPECT_EQ(v4.iconId, 1u);
    EXPECT_EQ(v4.event, UINT(WM_CONTEXTMENU));
    const fw::TrayEvent legacy = fw::DecodeTrayCallback(false, 1, WM_RBUTTONUP);
    EXPECT_EQ(legacy.iconId, 1u);
    EXPECT_EQ(legacy.event, UINT(WM_RBUTTONUP));
}

TEST(TrayCallback, EventsToActions) {
    using A = fw::TrayAction;
    struct Case {
        bool v4;
        UINT event;
        A action;
    };
    // A version 4 shell sends WM_CONTEXTMENU and NIN_SELECT in addition to the raw button
    // messages. The raw ones must map to None there, or one click would act twice; an older shell
    // has only the raw ones to go by.
    const Case cases[] = {
        {true, WM_CONTEXTMENU, A::Menu},        {true, NIN_SELECT, A::RegionCapture},
        {true, NIN_KEYSELECT, A::RegionCapture}, {true, WM_RBUTTONUP, A::None},
        {true, WM_LBUTTONUP, A::None},          {true, WM_LBUTTONDBLCLK, A::None},
        {true, WM_MOUSEMOVE, A::None},          {true, NIN_BALLOONUSERCLICK, A::BalloonClick},
        {false, WM_RBUTTONUP, A::Menu},         {false, WM_CONTEXTMENU, A::Menu},
        {false, WM_LBUTTONUP, A::RegionCapture}, {false, WM_LBUTTONDBLCLK, A::None},
        {false, NIN_BALLOONUSERCLICK, A::BalloonClick}, {true, NIN_BALLOONTIMEOUT, A::None},
        {true, NIN_BALLOONHIDE, A::None},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::TrayActionFor(c.v4, c.event), c.action) << c.v4 << " " << c.event;
}

TEST(TrayBalloon, TextIsCutTo255Characters) {
    // The shell's buffer has 256 characters including the terminator, so 255 pass whole and 300
    // lose 45.
    EXPECT_EQ(fw::BalloonText(std::wstring(300, L'字')).size(), 255u);
    EXPECT_EQ(fw::BalloonText(L"已保存：C:\\a.png"), L"已保存：C:\\a.png");
    EXPECT_EQ(fw::BalloonText(std::wstring(255, L'x')).size(), 255u);
}

// The greeting and the tooltip name the region hotkey as the settings have
// it, as one token, and fall back to the click when there is none.
TEST(TrayTexts, GreetingAndTooltipFollowTheRegionHotkey) {
    struct Case {
        fw::HotkeyBinding region;
        const wchar_t* tip;
        const wchar_t* greeting;
    };
    // Here the plus signs have no spaces around them, unlike in the menu, but a key name keeps its
    // own, as Print Screen does. Without a hotkey the tooltip loses the brackets as well.
    const Case cases[] = {
        {fw::DefaultHotkey(0), L"Fernwick 蕨影匣 · 左键框选截图 (Ctrl+Shift+F2) · 右键菜单",
         L"Fernwick 已在通知区域运行。Ctrl+Shift+F2 框选截图，右键图标打开菜单。"},
        {{0, 0}, L"Fernwick 蕨影匣 · 左键框选截图 · 右键菜单",
         L"Fernwick 已在通知区域运行。左键单击图标 框选截图，右键图标打开菜单。"},
        {{0x2C, 0}, L"Fernwick 蕨影匣 · 左键框选截图 (Print Screen) · 右键菜单",
         L"Fernwick 已在通知区域运行。Print Screen 框选截图，右键图标打开菜单。"},
        {{0x41, MOD_CONTROL | MOD_SHIFT | MOD_ALT}, L"Fernwick 蕨影匣 · 左键框选截图 (Ctrl+Shift+Alt+A) · 右键菜单",
         L"Fernwick 已在通知区域运行。Ctrl+Shift+Alt+A 框选截图，右键图标打开菜单。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::TrayTipText(c.region), c.tip) << c.region.key;
        EXPECT_EQ(fw::FirstRunGreetingText(c.region), c.greeting) << c.region.key;
        // The shell keeps 127 characters of a tooltip.
        EXPECT_LT(fw::TrayTipText(c.region).size(), 128u);
    }
}

TEST(TrayTexts, OnlyTheSavedBalloonNamesAFile) {
    // The path is what follows the prefix at the start of a line, up to the next line break. An
    // empty result means that the balloon names no file.
    EXPECT_EQ(fw::SavedFileOfBalloon(L"已保存：C:\\shots\\a.png"), L"C:\\shots\\a.png");
    EXPECT_EQ(fw::SavedFileOfBalloon(L"已保存："), L"");
    EXPECT_EQ(fw::SavedFileOfBalloon(L"已复制颜色：#1E90FF"), L"");
    EXPECT_EQ(fw::SavedFileOfBalloon(L"设置已保存。"), L"");
    // A scrolling capture's balloon says first how it ended.
    EXPECT_EQ(fw::SavedFileOfBalloon(L"已到达内容末尾。\n已保存：C:\\shots\\long.png"), L"C:\\shots\\long.png");
    EXPECT_EQ(fw::SavedFileOfBalloon(L"窗口未滚动。\n已保存：D:\\a.png\n更多"), L"D:\\a.png");
}

TEST(SessionEvents, OnlyDisconnectLogoffAndLockCancel) {
    // The defined events run from 1 to 11, so the loop also tries one value beyond each end. Those
    // that cancel are 2, 4, 6 and 7.
    for (WPARAM event = 0; event <= 12; ++event) {
        const bool expected = event == WTS_CONSOLE_DISCONNECT || event == WTS_REMOTE_DISCONNECT ||
                              event == WTS_SESSION_LOGOFF || event == WTS_SESSION_LOCK;
        EXPECT_EQ(fw::SessionEventCancelsCapture(event), expected) << event;
    }
}

}  // namespace
