/*
 * Keeps the system's hotkey registrations in step with the bindings the user chose. ApplyBindings
 * works in stages: check all bindings, plan their ids, register the new ones, run the commit step,
 * and only then switch the maps and release what is no longer wanted. A failure before the switch
 * rolls back the new registrations, so the old set stays in force. registered_ records what is
 * held under which id, while actions_ decides what a press does, so a held id without an action is
 * ignored. Suspend and Resume lend the combinations out without changing ids.
 */
#include "app/hotkey_manager.h"

#include "app/host_ids.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace fw {
namespace {

const wchar_t* const kInvalidBindingText = L"热键需包含 Ctrl、Alt 或 Shift；F12、Esc 和 Windows 键不可用。";
const wchar_t* const kDuplicateBindingText = L"两个动作使用了相同的快捷键。";
const wchar_t* const kIdsExhaustedText = L"本次运行的热键编号已耗尽，请重启程序。";
const wchar_t* const kCommitThrewText = L"配置保存异常；原热键继续有效，请重试。";
const wchar_t* const kNotSavedText = L"配置未保存；原热键继续有效。";

using WantedMap = std::map<HotkeyBinding, int, HotkeyBindingOrder>;
using Registration = std::pair<HotkeyBinding, int>;

bool Register(HWND host, const Registration& entry) {
    // MOD_NOREPEAT makes a key held down send one WM_HOTKEY instead of a stream of them.
    const UINT modifiers = static_cast<UINT>(entry.first.modifiers) | MOD_NOREPEAT;
    return RegisterHotKey(host, entry.second, modifiers, static_cast<UINT>(entry.first.key)) != FALSE;
}

// Releases what this apply registered. An id the system would not release is
// still held, so the manager keeps it and never hands it out again.
void RollBack(HWND host, const std::vector<Registration>& registeredNow, HotkeyRegisteredSet& held) {
    for (const Registration& entry : registeredNow) {
        if (!UnregisterHotKey(host, entry.second)) held.emplace(entry.first, entry.second);
    }
}

}  // namespace

std::wstring HotkeyTakenText(int action) {
    // Users count actions from 1, so index 0 is shown as 1.
    return L"快捷键被系统或其他软件占用（动作 " + std::to_wstring(action + 1) + L"）。";
}

int CommandForHotkeyAction(int action) {
    // These two need their own cases: 1000 + 6 would be CommandDefineFixed and 1000 + 7
    // CommandOpenFolder.
    if (action == HotkeyActionScroll) return CommandScroll;
    if (action == HotkeyActionRecord) return CommandRecord;
    return CommandRegion + action;
}

// Two bindings are the same map key only when modifiers and key both match, which is how
// ApplyBindings finds duplicates and bindings already held. Alt + Z (modifier 1) sorts before Ctrl
// + A (modifier 2), as the key counts only between equal modifiers.
bool HotkeyBindingOrder::operator()(const HotkeyBinding& a, const HotkeyBinding& b) const {
    const auto am = static_cast<uint32_t>(a.modifiers), bm = static_cast<uint32_t>(b.modifiers);
    if (am != bm) return am < bm;
    return static_cast<uint32_t>(a.key) < static_cast<uint32_t>(b.key);
}

HotkeyManager::HotkeyManager(HWND host, int lastUsableId)
    : host_(host), lastUsableId_(std::min(lastUsableId, kLastHotkeyId)) {}

HotkeyManager::~HotkeyManager() {
    for (const auto& [binding, id] : registered_) UnregisterHotKey(host_, id);
}

std::optional<int> HotkeyManager::ActionForHotkeyId(WPARAM id) const {
    // Narrowing a 64-bit value could otherwise hit a real id: 0x100000064 would turn into 100.
    if (id > static_cast<WPARAM>(INT_MAX)) return std::nullopt;
    const auto found = actions_.find(static_cast<int>(id));
    if (found == actions_.end()) return std::nullopt;
    return found->second;
}

void HotkeyManager::Suspend() {
    // A second call would clear released_ and then fail to release hotkeys already given back,
    // leaving Resume nothing to restore.
    if (suspended_) return;
    suspended_ = true;
    released_.clear();
    for (const auto& [binding, id] : registered_) {
        // Only what the system really released is noted. A hotkey that stayed registered needs no
        // new registration in Resume.
        if (UnregisterHotKey(host_, id)) released_.emplace(binding, id);
    }
}

std::optional<int> HotkeyManager::Resume() {
    if (!suspended_) return std::nullopt;
    suspended_ = false;
    std::optional<int> refused;
    for (const auto& entry : released_) {
        if (Register(host_, {entry.first, entry.second})) continue;
        // A stale binding has no action here. If it is refused, it is dropped from registered_
        // without being reported.
        const auto action = actions_.find(entry.second);
        if (action != actions_.end()) {
            if (!refused) refused = action->second;
            actions_.erase(action);
        }
        registered_.erase(entry.first);
    }
    released_.clear();
    return refused;
}

bool ApplyBindings(HotkeyManager& manager, const HotkeyBindings& bindings, const HotkeyCommitStep& commit,
                   std::wstring& errorText) {
    // A caller that reuses its string must not see an earlier failure's text
    // reported for a commit step that failed silently.
    errorText.clear();

    WantedMap wanted;
    for (int action = 0; action < kHotkeyCount; ++action) {
        const HotkeyBinding& binding = bindings[static_cast<size_t>(action)];
        if (binding.key == 0) continue;
        if (!IsValidHotkeyBinding(binding.key, binding.modifiers)) {
            errorText = kInvalidBindingText;
            return false;
        }
        // emplace refuses a binding that is already a key, so two actions with the same
        // combination are caught before anything is registered.
        if (!wanted.emplace(binding, action).second) {
            errorText = kDuplicateBindingText;
            return false;
        }
    }

    // A binding already held keeps its id even when it moves to another
    // action, so swapping actions registers nothing.
    HotkeyRegisteredSet planned = manager.registered_;
    HotkeyActionMap plannedActions;
    std::vector<Registration> toRegister;
    for (const auto& [binding, action] : wanted) {
        int id = 0;
        const auto held = planned.find(binding);
        if (held != planned.end()) {
            id = held->second;
        } else {
            // Ids are spent while planning and are not given back on failure. With a top of 100,
            // the first new binding gets 100, nextId_ becomes 101, and a second new one ends here.
            if (manager.nextId_ > manager.lastUsableId_) {
                errorText = kIdsExhaustedText;
                return false;
            }
            id = manager.nextId_++;
            planned.emplace(binding, id);
            toRegister.emplace_back(binding, id);
        }
        plannedActions[id] = action;
    }

    std::vector<Registration> registeredNow;
    // With the space reserved, push_back cannot fail on memory after a hotkey was registered,
    // which would leave that hotkey out of the rollback.
    registeredNow.reserve(toRegister.size());
    for (const Registration& entry : toRegister) {
        if (!Register(manager.host_, entry)) {
            RollBack(manager.host_, registeredNow, manager.registered_);
            errorText = HotkeyTakenText(wanted.at(entry.first));
            return false;
        }
        registeredNow.push_back(entry);
    }

    bool committed = true;
    try {
        // The commit step may fill errorText itself; the general text below is used only when it
        // left none.
        if (commit) committed = commit(errorText);
    } catch (...) {
        RollBack(manager.host_, registeredNow, manager.registered_);
        errorText = kCommitThrewText;
        return false;
    }
    if (!committed) {
        RollBack(manager.host_, registeredNow, manager.registered_);
        if (errorText.empty()) errorText = kNotSavedText;
        return false;
    }

    // A press queued under the old set could name an id that is released now
    // or that belongs to another action from here on.
    MSG pending;
    // The loop body is empty because PM_REMOVE already takes each message off the queue.
    while (PeekMessageW(&pending, manager.host_, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
    }
    manager.registered_ = std::move(planned);
    manager.actions_ = std::move(plannedActions);
    for (auto entry = manager.registered_.begin(); entry != manager.registered_.end();) {
        // A binding whose release fails stays in registered_ under its id but has no entry in
        // actions_. A later apply that wants it again finds it held and reuses that id.
        if (!wanted.count(entry->first) && UnregisterHotKey(manager.host_, entry->second)) {
            entry = manager.registered_.erase(entry);
        } else {
            ++entry;
        }
    }
    return true;
}

std::wstring HotkeyStatusText(const HotkeyManager& manager) {
    const size_t inForce = manager.actions().size();
    std::wstring text = L"热键状态：已注册 " + std::to_wstring(inForce) + L" / " + std::to_wstring(kHotkeyCount) + L" 个动作";
    // Each action in force has one registered binding, so a larger registered set means stale
    // ones: 5 actions with 6 registrations leave one unreleased.
    text += inForce < manager.registered().size() ? L"；存在未释放的停用热键，请重启重试。"
                                                  : L"（未绑定的动作可用托盘菜单）。";
    return text;
}

}  // namespace fw
