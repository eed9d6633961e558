#pragma once
// The capture actions' global hotkeys, registered with the system as one
// set: a refused, unsaved or failed change never leaves part of it in force.
#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "config/config.h"

namespace fw {

// The index of an action in Config::Hotkeys.
enum HotkeyAction : int {
    HotkeyActionRegion = 0,
    HotkeyActionFixedRegion = 1,
    HotkeyActionFullScreen = 2,
    HotkeyActionLastRegion = 3,
    HotkeyActionCurrentWindow = 4,
    HotkeyActionDelayed = 5,
    HotkeyActionScroll = 6,  // added later: its command is not 1000 + 6
    HotkeyActionRecord = 7,  // likewise
};

// The host command a hotkey action dispatches.
int CommandForHotkeyAction(int action);

// Ids below belong to other owners (99 is the countdown's Esc); the top is the
// end of the range the system leaves to applications.
constexpr int kFirstHotkeyId = 100;
constexpr int kLastHotkeyId = 0xBFFF;

// Modifiers first, then the key, both compared as unsigned numbers: the order
// in which new hotkeys are registered.
struct HotkeyBindingOrder {
    bool operator()(const HotkeyBinding& a, const HotkeyBinding& b) const;
};

// Every binding the system holds for the host window, with its id, including
// stale ones whose release failed.
using HotkeyRegisteredSet = std::map<HotkeyBinding, int, HotkeyBindingOrder>;
// Hotkey id -> HotkeyAction of the bindings in force.
using HotkeyActionMap = std::map<int, int>;
using HotkeyBindings = std::array<HotkeyBinding, kHotkeyCount>;

// Persists the change being applied. May fill the error text when it returns
// false; may throw.
using HotkeyCommitStep = std::function<bool(std::wstring& errorText)>;

class HotkeyManager {
public:
    // lastUsableId only lowers the top of the id range, so that running out of
    // ids can be brought about without spending tens of thousands of them.
    explicit HotkeyManager(HWND host, int lastUsableId = kLastHotkeyId);
    // Releases every hotkey still held, stale ones included.
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    HWND host() const { return host_; }
    int nextId() const { return nextId_; }
    int lastUsableId() const { return lastUsableId_; }
    const HotkeyRegisteredSet& registered() const { return registered_; }
    const HotkeyActionMap& actions() const { return actions_; }

    // The action of a WM_HOTKEY id; nothing for ids not in force (released,
    // stale, or not the manager's).
    std::optional<int> ActionForHotkeyId(WPARAM id) const;

    // While the user types a combination into a hotkey field, every hotkey
    // the manager holds is released with the system (ids and actions kept),
    // so that any combination, ours included, reaches the field.
    void Suspend();
    // Registers the released hotkeys again under their ids. One the system
    // refuses now (another program took it meanwhile) is no longer held nor
    // in force; the action of the first such one is returned.
    std::optional<int> Resume();
    bool suspended() const { return suspended_; }

private:
    friend bool ApplyBindings(HotkeyManager&, const HotkeyBindings&, const HotkeyCommitStep&, std::wstring&);

    HWND host_;
    int nextId_ = kFirstHotkeyId;  // only grows: an id is never used twice in a run
    int lastUsableId_;
    HotkeyRegisteredSet registered_;
    HotkeyActionMap actions_;
    bool suspended_ = false;
    HotkeyRegisteredSet released_;  // what Suspend gave back to the system
};

// Puts six bindings (in action order) in force as a whole, or changes nothing
// in force and returns false with the user's error text. The commit step runs
// after the new hotkeys are registered and before the old ones are released;
// an empty step counts as success.
bool ApplyBindings(HotkeyManager& manager, const HotkeyBindings& bindings, const HotkeyCommitStep& commit,
                   std::wstring& errorText);

// The settings window's hotkey status line.
std::wstring HotkeyStatusText(const HotkeyManager& manager);

// "快捷键被系统或其他软件占用（动作 N）。" for a HotkeyAction index.
std::wstring HotkeyTakenText(int action);

}  // namespace fw
