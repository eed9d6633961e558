// The hotkey manager against the system's real hotkey table: what it holds,
// what a refused or failed change leaves behind, and presses that arrive.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/hotkey_manager.h"
#include "app/unique_handle.h"
#include "support/hotkey_holder.h"
#include "support/test_support.h"

namespace {

using fw::ApplyBindings;
using fw::HotkeyBinding;
using fw::HotkeyBindings;
using fw::HotkeyManager;

constexpr int kCtrlShift = MOD_CONTROL | MOD_SHIFT;
constexpr int kCtrlAlt = MOD_CONTROL | MOD_ALT;

const std::wstring kInvalidText = L"热键需包含 Ctrl、Alt 或 Shift；F12、Esc 和 Windows 键不可用。";
const std::wstring kDuplicateText = L"两个动作使用了相同的快捷键。";
const std::wstring kExhaustedText = L"本次运行的热键编号已耗尽，请重启程序。";
const std::wstring kCommitThrewText = L"配置保存异常；原热键继续有效，请重试。";
const std::wstring kNotSavedText = L"配置未保存；原热键继续有效。";

// Six slots, unbound except those named as {action, binding}.
HotkeyBindings Slots(std::initializer_list<std::pair<int, HotkeyBinding>> bound) {
    HotkeyBindings slots{};
    for (const auto& [action, binding] : bound) slots[static_cast<size_t>(action)] = binding;
    return slots;
}

using fwtest::HotkeyHolder;
using fwtest::MessageWindow;

DWORD HolderError(const HotkeyBinding& binding) {
    return fwtest::HotkeyRegistrationError(static_cast<UINT>(binding.key), static_cast<UINT>(binding.modifiers));
}

// Everything the manager holds, as one comparable line.
std::string Describe(const HotkeyManager& manager) {
    std::ostringstream text;
    text << "next " << manager.nextId() << "; held";
    for (const auto& [binding, id] : manager.registered()) {
        text << ' ' << binding.modifiers << '+' << binding.key << '=' << id;
    }
    text << "; actions";
    for (const auto& [id, action] : manager.actions()) text << ' ' << id << "->" << action;
    return text.str();
}

bool HotkeyQueued(HWND window) {
    MSG message;
    return PeekMessageW(&message, window, WM_HOTKEY, WM_HOTKEY, PM_NOREMOVE) != FALSE;
}

void SendKey(WORD key, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

// Presses the combination as a user would.
void Press(const HotkeyBinding& binding) {
    std::vector<WORD> modifiers;
    if (binding.modifiers & MOD_CONTROL) modifiers.push_back(VK_CONTROL);
    if (binding.modifiers & MOD_SHIFT) modifiers.push_back(VK_SHIFT);
    if (binding.modifiers & MOD_ALT) modifiers.push_back(VK_MENU);
    for (WORD key : modifiers) SendKey(key, true);
    SendKey(static_cast<WORD>(binding.key), true);
    SendKey(static_cast<WORD>(binding.key), false);
    for (auto key = modifiers.rbegin(); key != modifiers.rend(); ++key) SendKey(*key, false);
}

// Presses the combination and returns the id of the WM_HOTKEY that reaches
// the window, if one does.
std::optional<WPARAM> PressAndReceive(HWND window, const HotkeyBinding& binding) {
    MSG stale;
    while (PeekMessageW(&stale, window, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
    }
    Press(binding);
    std::optional<WPARAM> id;
    fwtest::WaitFor(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_HOTKEY && message.hwnd == window) id = message.wParam;
                DispatchMessageW(&message);
            }
            return id.has_value();
        },
        5000);
    return id;
}

const HotkeyBinding kCtrlShiftF2{VK_F2, kCtrlShift};
const HotkeyBinding kCtrlShiftF4{VK_F4, kCtrlShift};
const HotkeyBinding kAltF8{VK_F8, MOD_ALT};
const HotkeyBinding kAltF9{VK_F9, MOD_ALT};
const HotkeyBinding kCtrlF3{VK_F3, MOD_CONTROL};
const HotkeyBinding kCtrlF6{VK_F6, MOD_CONTROL};
const HotkeyBinding kShiftF7{VK_F7, MOD_SHIFT};
const HotkeyBinding kCtrlAltF10{VK_F10, kCtrlAlt};
const HotkeyBinding kCtrlAltK{'K', kCtrlAlt};

class HotkeyManagerTest : public ::testing::Test {
protected:
    // Applies with a commit step that succeeds and counts its calls.
    bool Apply(HotkeyManager& manager, const HotkeyBindings& slots) {
        return ApplyBindings(
            manager, slots,
            [this](std::wstring&) {
                ++commits;
                return true;
            },
            error);
    }
    int IdOf(const HotkeyManager& manager, const HotkeyBinding& binding) const {
        const auto found = manager.registered().find(binding);
        return found == manager.registered().end() ? -1 : found->second;
    }

    MessageWindow host;
    std::wstring error;
    int commits = 0;
};

TEST_F(HotkeyManagerTest, FirstApplyRegistersInBindingOrderFromId100) {
    HotkeyManager manager(host.get());
    // Action order differs from binding order (modifiers, then key).
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlShiftF2}, {1, kAltF9}, {2, kCtrlF3}, {4, kAltF8}}))) << error;
    EXPECT_EQ(error, L"");
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Describe(manager),
              "next 104; held 1+119=100 1+120=101 2+114=102 6+113=103; actions 100->4 101->1 102->2 103->0");
    for (const HotkeyBinding& binding : {kCtrlShiftF2, kAltF9, kCtrlF3, kAltF8}) {
        EXPECT_EQ(HolderError(binding), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED))
            << binding.modifiers << "+" << binding.key;
    }
    EXPECT_EQ(manager.ActionForHotkeyId(101), std::optional<int>(1));
    for (WPARAM foreign : {WPARAM(99), WPARAM(104), WPARAM(0), ~WPARAM(0)}) {
        EXPECT_EQ(manager.ActionForHotkeyId(foreign), std::nullopt) << foreign;
    }
}

TEST_F(HotkeyManagerTest, PrintScreenAloneIsAcceptedAndUnboundSlotsAreSkipped) {
    HotkeyManager manager(host.get());
    // An unbound slot is skipped whatever modifiers it carries.
    ASSERT_TRUE(Apply(manager, Slots({{1, {VK_SNAPSHOT, 0}}, {3, {0, kCtrlShift}}, {5, {0, 8}}}))) << error;
    EXPECT_EQ(Describe(manager), "next 101; held 0+44=100; actions 100->1");
    EXPECT_EQ(HolderError({VK_SNAPSHOT, 0}), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
}

TEST_F(HotkeyManagerTest, InvalidOrDuplicateBindingsAreRefusedAndNothingChanges) {
    struct Case {
        const char* name;
        HotkeyBindings slots;
        const std::wstring& text;
    };
    const Case cases[] = {
        {"A alone", Slots({{0, kCtrlShiftF2}, {1, kCtrlAltK}, {3, {'A', 0}}}), kInvalidText},
        {"Win+A", Slots({{1, kCtrlAltK}, {2, {'A', 8}}}), kInvalidText},
        {"Ctrl+F12", Slots({{1, kCtrlAltK}, {5, {VK_F12, MOD_CONTROL}}}), kInvalidText},
        {"Ctrl+Esc", Slots({{1, kCtrlAltK}, {4, {VK_ESCAPE, MOD_CONTROL}}}), kInvalidText},
        {"Ctrl+left Windows key", Slots({{1, kCtrlAltK}, {4, {VK_LWIN, MOD_CONTROL}}}), kInvalidText},
        {"Ctrl+right Windows key", Slots({{1, kCtrlAltK}, {4, {VK_RWIN, MOD_CONTROL}}}), kInvalidText},
        {"key beyond 255", Slots({{1, kCtrlAltK}, {4, {256, MOD_CONTROL}}}), kInvalidText},
        {"negative key", Slots({{1, kCtrlAltK}, {4, {-5, MOD_CONTROL}}}), kInvalidText},
        {"same binding twice", Slots({{0, kCtrlShiftF2}, {1, kCtrlAltK}, {4, kCtrlShiftF2}}), kDuplicateText},
        // Slots are checked in action order: the first fault decides the text.
        {"duplicate before invalid", Slots({{0, kCtrlAltK}, {1, kCtrlAltK}, {2, {'A', 0}}}), kDuplicateText},
        {"invalid before duplicate", Slots({{0, kCtrlAltK}, {1, {'A', 0}}, {2, kCtrlAltK}}), kInvalidText},
    };
    HotkeyManager manager(host.get());
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlShiftF2}})));
    const std::string before = Describe(manager);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commits = 0;
        EXPECT_FALSE(Apply(manager, c.slots));
        EXPECT_EQ(error, c.text);
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(Describe(manager), before);
        EXPECT_EQ(HolderError(kCtrlAltK), 0u);
        EXPECT_EQ(HolderError(kCtrlShiftF2), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
    }
}

TEST_F(HotkeyManagerTest, SwappingActionsKeepsIdsAndDropsQueuedPresses) {
    HotkeyManager manager(host.get());
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlF3}, {1, kAltF9}})));
    const int idF3 = IdOf(manager, kCtrlF3), idF9 = IdOf(manager, kAltF9);
    // A press queued under the old meaning must not run the other action.
    PostMessageW(host.get(), WM_HOTKEY, static_cast<WPARAM>(idF3), 0);
    ASSERT_TRUE(HotkeyQueued(host.get()));

    ASSERT_TRUE(Apply(manager, Slots({{0, kAltF9}, {1, kCtrlF3}}))) << error;
    EXPECT_EQ(manager.nextId(), 102);
    EXPECT_EQ(IdOf(manager, kCtrlF3), idF3);
    EXPECT_EQ(IdOf(manager, kAltF9), idF9);
    EXPECT_EQ(manager.ActionForHotkeyId(static_cast<WPARAM>(idF3)), std::optional<int>(1));
    EXPECT_EQ(manager.ActionForHotkeyId(static_cast<WPARAM>(idF9)), std::optional<int>(0));
    EXPECT_FALSE(HotkeyQueued(host.get()));
    EXPECT_EQ(HolderError(kCtrlF3), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
    EXPECT_EQ(HolderError(kAltF9), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
}

TEST_F(HotkeyManagerTest, ReleasedIdIsIgnoredAndItsQueuedPressDropped) {
    HotkeyManager manager(host.get());
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlF3}})));
    PostMessageW(host.get(), WM_HOTKEY, 100, MAKELPARAM(MOD_CONTROL, VK_F3));

    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlF6}}))) << error;
    EXPECT_FALSE(HotkeyQueued(host.get()));
    EXPECT_EQ(manager.ActionForHotkeyId(100), std::nullopt);
    EXPECT_EQ(manager.ActionForHotkeyId(101), std::optional<int>(0));
    EXPECT_EQ(HolderError(kCtrlF3), 0u);
    EXPECT_EQ(Describe(manager), "next 102; held 2+117=101; actions 101->0");

    // Unbinding everything releases everything; the released binding comes
    // back under a new id, never its old one.
    ASSERT_TRUE(Apply(manager, Slots({}))) << error;
    EXPECT_EQ(Describe(manager), "next 102; held; actions");
    ASSERT_TRUE(Apply(manager, Slots({{2, kCtrlF3}}))) << error;
    EXPECT_EQ(Describe(manager), "next 103; held 2+114=102; actions 102->2");
}

TEST_F(HotkeyManagerTest, CombinationHeldByAnotherProgramRollsBackAndSpendsIds) {
    HotkeyHolder holder(static_cast<UINT>(kCtrlF6.key), static_cast<UINT>(kCtrlF6.modifiers));
    ASSERT_TRUE(holder.holding());

    HotkeyManager manager(host.get());
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlShiftF4}})));
    const std::string before = Describe(manager);
    commits = 0;

    // Registration follows binding order: Alt+F5 succeeds, then Ctrl+F6 (the
    // fourth action) is refused and Shift+F7 is never tried.
    const HotkeyBinding altF5{VK_F5, MOD_ALT};
    const HotkeyBindings wanted = Slots({{0, kCtrlShiftF4}, {1, kShiftF7}, {3, kCtrlF6}, {5, altF5}});
    EXPECT_FALSE(Apply(manager, wanted));
    EXPECT_EQ(error, L"快捷键被系统或其他软件占用（动作 4）。");
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(Describe(manager), "next 104; held 6+115=100; actions 100->0") << "before: " << before;
    EXPECT_EQ(HolderError(altF5), 0u);
    EXPECT_EQ(HolderError(kShiftF7), 0u);
    // The old binding still works: a real press reaches the host as the first action.
    const std::optional<WPARAM> pressed = PressAndReceive(host.get(), kCtrlShiftF4);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(manager.ActionForHotkeyId(*pressed), std::optional<int>(0));

    // Once the other program lets go the same change succeeds, under fresh ids.
    EXPECT_EQ(holder.Release(), 0);
    ASSERT_TRUE(Apply(manager, wanted)) << error;
    EXPECT_EQ(Describe(manager), "next 107; held 1+116=104 2+117=105 4+118=106 6+115=100; "
                                 "actions 100->0 104->5 105->3 106->1");
}

TEST_F(HotkeyManagerTest, FailedCommitKeepsTheOldBindingsInForce) {
    struct Case {
        const char* name;
        fw::HotkeyCommitStep commit;
        std::wstring text;
    };
    const Case cases[] = {
        {"false with its own text",
         [](std::wstring& text) {
             text = L"无法写入配置文件：磁盘已满";
             return false;
         },
         L"无法写入配置文件：磁盘已满"},
        {"false silently", [](std::wstring&) { return false; }, kNotSavedText},
        {"throws", [](std::wstring&) -> bool { throw std::runtime_error("disk"); }, kCommitThrewText},
        {"writes text, then throws",
         [](std::wstring& text) -> bool {
             text = L"半截";
             throw 7;
         },
         kCommitThrewText},
    };
    HotkeyManager manager(host.get());
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlShiftF2}, {1, kAltF9}})));
    int expectedNext = manager.nextId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text left over from an earlier failure is not reported again.
        error = L"上次的错误";
        const HotkeyBindings wanted = Slots({{0, kCtrlShiftF2}, {1, kCtrlAltF10}, {2, kAltF9}});
        EXPECT_FALSE(ApplyBindings(manager, wanted, c.commit, error));
        EXPECT_EQ(error, c.text);
        // The new binding's id is spent; nothing else moved.
        ++expectedNext;
        EXPECT_EQ(Describe(manager),
                  "next " + std::to_string(expectedNext) + "; held 1+120=100 6+113=101; actions 100->1 101->0");
        EXPECT_EQ(HolderError(kCtrlAltF10), 0u);
        EXPECT_EQ(HolderError(kCtrlShiftF2), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
        EXPECT_EQ(HolderError(kAltF9), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
    }
}

TEST_F(HotkeyManagerTest, RunningOutOfIdsRefusesOnlyChangesThatNeedOne) {
    // The same code path as the real limit 0xBFFF, reached after three ids.
    HotkeyManager manager(host.get(), 102);
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlF3}, {1, kAltF9}, {2, kShiftF7}}))) << error;
    EXPECT_EQ(manager.nextId(), 103);
    const std::string full = Describe(manager);

    struct Case {
        const char* name;
        HotkeyBindings slots;
        bool accepted;
    };
    const Case cases[] = {
        {"new binding", Slots({{0, kCtrlF3}, {1, kAltF9}, {2, kCtrlF6}}), false},
        {"held bindings in other actions", Slots({{5, kCtrlF3}, {0, kAltF9}, {3, kShiftF7}}), true},
        {"back to the first assignment", Slots({{0, kCtrlF3}, {1, kAltF9}, {2, kShiftF7}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Apply(manager, c.slots), c.accepted);
        EXPECT_EQ(error, c.accepted ? L"" : kExhaustedText);
        EXPECT_EQ(manager.nextId(), 103);
        EXPECT_EQ(HolderError(kCtrlF6), 0u);
    }
    EXPECT_EQ(Describe(manager), full);

    // A released binding would need a new id too.
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlF3}})));
    EXPECT_FALSE(Apply(manager, Slots({{0, kCtrlF3}, {1, kAltF9}})));
    EXPECT_EQ(error, kExhaustedText);
    EXPECT_EQ(Describe(manager), "next 103; held 2+114=101; actions 101->0");
}

TEST_F(HotkeyManagerTest, StatusTextCountsActionsAndNamesStaleHotkeys) {
    const std::wstring normalEnd = L"（未绑定的动作可用托盘菜单）。";
    const std::wstring staleEnd = L"；存在未释放的停用热键，请重启重试。";
    {
        HotkeyManager manager(host.get());
        EXPECT_EQ(fw::HotkeyStatusText(manager), L"热键状态：已注册 0 / 8 个动作" + normalEnd);
        ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlF3}, {2, kAltF9}, {5, kShiftF7}})));
        EXPECT_EQ(fw::HotkeyStatusText(manager), L"热键状态：已注册 3 / 8 个动作（未绑定的动作可用托盘菜单）。");

        // The system releases a hotkey only for the thread that owns the
        // window, so a change applied from another thread leaves the dropped
        // bindings registered: they are stale, still held, and remembered.
        bool applied = false;
        std::thread other([&] {
            std::wstring text;
            applied = ApplyBindings(manager, Slots({{0, kCtrlF3}}), nullptr, text);
        });
        other.join();
        ASSERT_TRUE(applied);
        EXPECT_EQ(fw::HotkeyStatusText(manager), L"热键状态：已注册 1 / 8 个动作" + staleEnd);
        EXPECT_EQ(Describe(manager), "next 103; held 1+120=100 2+114=101 4+118=102; actions 101->0");
        EXPECT_EQ(manager.ActionForHotkeyId(100), std::nullopt);
        EXPECT_EQ(HolderError(kAltF9), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));

        // Wanting a stale binding again takes it back under its id; the next
        // apply from the owning thread releases the rest.
        ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlF3}, {4, kAltF9}}))) << error;
        EXPECT_EQ(Describe(manager), "next 103; held 1+120=100 2+114=101; actions 100->4 101->0");
        EXPECT_EQ(fw::HotkeyStatusText(manager), L"热键状态：已注册 2 / 8 个动作" + normalEnd);
        EXPECT_EQ(HolderError(kShiftF7), 0u);

        // Everything stale now, for the destructor to release.
        std::thread([&] {
            std::wstring text;
            applied = ApplyBindings(manager, Slots({}), nullptr, text);
        }).join();
        ASSERT_TRUE(applied);
        EXPECT_EQ(Describe(manager), "next 103; held 1+120=100 2+114=101; actions");
    }
    // The manager is gone: whatever it held, stale or in force, is free.
    for (const HotkeyBinding& binding : {kCtrlF3, kAltF9, kShiftF7}) {
        EXPECT_EQ(HolderError(binding), 0u) << binding.modifiers << "+" << binding.key;
    }
}

TEST_F(HotkeyManagerTest, RollBackRemembersAnIdItCouldNotRelease) {
    HotkeyManager manager(host.get());
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlF3}})));
    // The step releases the new hotkey behind the manager's back, so the roll
    // back's own release fails: the id must be kept, never handed out again.
    const auto commit = [&](std::wstring&) {
        UnregisterHotKey(host.get(), 101);
        return false;
    };
    EXPECT_FALSE(ApplyBindings(manager, Slots({{0, kCtrlF3}, {1, kAltF9}}), commit, error));
    EXPECT_EQ(error, kNotSavedText);
    EXPECT_EQ(Describe(manager), "next 102; held 1+120=101 2+114=100; actions 100->0");
    EXPECT_EQ(fw::HotkeyStatusText(manager), L"热键状态：已注册 1 / 8 个动作；存在未释放的停用热键，请重启重试。");
}

TEST_F(HotkeyManagerTest, PressedHotkeyReachesTheHostAsItsAction) {
    HotkeyManager manager(host.get());
    ASSERT_TRUE(Apply(manager, Slots({{0, kCtrlShiftF2}, {2, kCtrlShiftF4}})));
    const std::optional<WPARAM> pressed = PressAndReceive(host.get(), kCtrlShiftF4);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(*pressed, static_cast<WPARAM>(IdOf(manager, kCtrlShiftF4)));
    EXPECT_EQ(manager.ActionForHotkeyId(*pressed), std::optional<int>(fw::HotkeyActionFullScreen));
}

}  // namespace
