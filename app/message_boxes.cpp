/*
 * Shows the program's message boxes with a common title and owner rule. A box that must stay on
 * top also gets a thread hook, which raises it at the moment it is activated.
 */
#include "app/message_boxes.h"

#include "app/app.h"
#include "app/host_ids.h"

namespace fw {
namespace {
// Before the host exists or after the App is cleared this gives null, and the box then has no
// owner.
HWND OwnerOrHost(HWND owner) {
    if (owner) return owner;
    App* app = CurrentApp();
    return app ? app->host : nullptr;
}

// Places the message box of this thread above topmost windows as it is
// activated: MB_TOPMOST alone is not honoured by every system.
LRESULT CALLBACK TopmostBoxHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[8] = {};
        GetClassNameW(box, className, 8);
        // "#32770" is the system's dialog class. The buffer holds seven characters and a
        // terminator, so a longer class name is cut to seven and cannot match these six.
        if (lstrcmpW(className, L"#32770") == 0) {
            SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    // The hook's result can block the activation, so the decision is left to the next hook.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook for the time of one box.
class ScopedTopmostBoxHook {
public:
    // Naming the current thread keeps the hook to this thread's windows; a procedure inside the
    // program then needs no module handle.
    ScopedTopmostBoxHook() : hook_(SetWindowsHookExW(WH_CBT, TopmostBoxHook, nullptr, GetCurrentThreadId())) {}
    ~ScopedTopmostBoxHook() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    ScopedTopmostBoxHook(const ScopedTopmostBoxHook&) = delete;
    ScopedTopmostBoxHook& operator=(const ScopedTopmostBoxHook&) = delete;

private:
    HHOOK hook_;
};
}  // namespace

bool AskYesNo(const std::wstring& text, HWND owner) {
    return MessageBoxW(OwnerOrHost(owner), text.c_str(), kProductTitle,
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ShowInfo(const std::wstring& text, HWND owner) {
    MessageBoxW(OwnerOrHost(owner), text.c_str(), kProductTitle, MB_OK | MB_ICONINFORMATION);
}

void ShowInfoOnTop(const std::wstring& text, HWND owner) {
    // Must be a named object: a temporary would remove the hook before the box opens.
    const ScopedTopmostBoxHook topmost;
    MessageBoxW(OwnerOrHost(owner), text.c_str(), kProductTitle, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
}

}  // namespace fw
