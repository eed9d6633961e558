#include "pin_driving.h"

#include <cstdio>

#include "input.h"
#include "test_support.h"

namespace fwtest {
namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

}  // namespace

namespace {

struct PinSearch {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectPin(HWND window, LPARAM data) {
    auto& s = *reinterpret_cast<PinSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s.pid && ClassOf(window) == L"FernwickPin" && (!s.visibleOnly || IsWindowVisible(window))) {
        s.found.push_back(window);
    }
    return TRUE;
}

}  // namespace

std::vector<HWND> PinWindows(DWORD pid, bool visibleOnly) {
    PinSearch search{pid, visibleOnly, {}};
    EnumWindows(CollectPin, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool WaitForVisiblePins(DWORD pid, size_t count, int timeoutMs) {
    return WaitFor([&] { return PinWindows(pid, true).size() == count; }, timeoutMs);
}

fw::PixelRect ClientOnScreen(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

bool ChoosePinMenuItem(HWND pin, int item) {
    DWORD pid = 0;
    GetWindowThreadProcessId(pin, &pid);
    const fw::PixelRect client = ClientOnScreen(pin);
    MoveMouse((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    RightClick();
    HWND menu = FindTopWindow(L"#32768", nullptr, pid);
    if (!menu || !WaitFor([&] { return IsWindowVisible(menu) != FALSE; })) return false;
    // Keys go to the thread of the window in front: the pin puts itself there
    // before its menu opens, and typed too early they would reach another.
    const bool inFront = WaitFor(
        [&] {
            DWORD front = 0;
            GetWindowThreadProcessId(GetForegroundWindow(), &front);
            return front == pid;
        },
        3000);
    if (!inFront) std::printf("[ menu   ] the pin's program is not in front; its menu may miss the keys\n");
    // A message sent to the menu is answered once the menu's own loop runs,
    // which then takes the keys.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(menu, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    // The first Down reaches the greyed usage line at the top, the separator is skipped.
    for (int i = 0; i <= item; ++i) PressKeys({VK_DOWN});
    PressKeys({VK_RETURN});
    return WaitFor([&] { return !IsWindowVisible(menu); });
}

}  // namespace fwtest
