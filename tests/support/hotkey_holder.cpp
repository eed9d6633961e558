/*
 * Finds out whether a key combination is free, and keeps one taken by a helper process. The probe
 * tries to register the combination for a moment; the holder passes the helper the names of two
 * events, one awaited as the sign that the key is held, the other set to ask for its release.
 */
#include "hotkey_holder.h"

#include <cstdio>
#include <string>

namespace fwtest {

MessageWindow::MessageWindow()
    : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}

MessageWindow::~MessageWindow() {
    if (window_) DestroyWindow(window_);
}

DWORD HotkeyRegistrationError(UINT key, UINT modifiers) {
    MessageWindow probe;
    if (RegisterHotKey(probe.get(), 1, modifiers, key)) {
        UnregisterHotKey(probe.get(), 1);
        return 0;
    }
    // The return value is taken before probe is destroyed, so DestroyWindow cannot replace the
    // error code.
    return GetLastError();
}

HotkeyHolder::HotkeyHolder(UINT key, UINT modifiers) {
    static int serial = 0;
    // The process id and the counter keep event names apart; a name used twice would open the same
    // event.
    const std::wstring suffix = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
    const std::wstring readyName = L"Local\\FernwickHoldReady-" + suffix;
    const std::wstring stopName = L"Local\\FernwickHoldStop-" + suffix;
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, stopName.c_str()));
    process_ = Process(EnvVar(L"FW_HELPER"), L"hold-hotkey " + std::to_wstring(key) + L" " +
                                                 std::to_wstring(modifiers) + L" " + readyName + L" " + stopName);
    if (!process_.started() || !ready_ || !stop_) {
        std::printf("[ hold   ] no helper for key 0x%X: started %d, events %d %d, error %lu\n", key,
                    process_.started() ? 1 : 0, ready_ ? 1 : 0, stop_ ? 1 : 0, GetLastError());
        return;
    }
    const HANDLE waits[2] = {ready_.get(), process_.handle()};
    // Waiting on the process too ends the wait early if the helper exits; only the ready event, at
    // index 0, counts as holding.
    holding_ = WaitForMultipleObjects(2, waits, FALSE, 15000) == WAIT_OBJECT_0;
    if (!holding_) {
        std::printf("[ hold   ] key 0x%X with 0x%X not held: helper exit %ld\n", key, modifiers, process_.Wait(0));
    }
}

long HotkeyHolder::Release() {
    if (!process_.started()) return -1;
    if (stop_) SetEvent(stop_.get());
    return process_.Wait(10000);
}

}  // namespace fwtest
