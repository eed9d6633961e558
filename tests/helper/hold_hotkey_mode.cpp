// hold-hotkey KEY MODIFIERS READY_EVENT STOP_EVENT: registers the global
// hotkey KEY (virtual-key code) with MODIFIERS (MOD_* flags) for this process,
// signals the named event READY_EVENT and holds the hotkey until the named
// event STOP_EVENT is signalled or it is killed (at most two minutes, so that
// an abandoned helper does not hold a desktop resource for ever).
// Exit codes: 0 released, 2 bad arguments, 3 registration refused (the
// system's error code is printed).
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/unique_handle.h"
#include "helper_main.h"

namespace {

int Run(const std::vector<std::wstring>& args) {
    if (args.size() != 4) return 2;
    const UINT key = static_cast<UINT>(std::stoul(args[0]));
    const UINT modifiers = static_cast<UINT>(std::stoul(args[1]));
    fw::UniqueHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, args[2].c_str()));
    fw::UniqueHandle stop(OpenEventW(SYNCHRONIZE, FALSE, args[3].c_str()));
    if (!ready || !stop) return 2;

    constexpr int kHeldId = 1;
    if (!RegisterHotKey(nullptr, kHeldId, modifiers, key)) {
        std::printf("RegisterHotKey failed: %lu\n", static_cast<unsigned long>(GetLastError()));
        return 3;
    }
    SetEvent(ready.get());
    WaitForSingleObject(stop.get(), 120000);
    UnregisterHotKey(nullptr, kHeldId);
    return 0;
}

fwhelper::Mode mode(L"hold-hotkey", &Run);

}  // namespace
