/*
 * Operates another process's file dialog and message boxes through window messages, with a real
 * Enter to confirm a file name. Callers wait for the dialog first, since the other functions use
 * its handle as given.
 */
#include "save_dialog_driving.h"

#include "input.h"
#include "test_support.h"

namespace fwtest {
namespace {

constexpr int kFileNameBox = 0x47c;  // cmb13, the explorer-style dialog's file-name combo box

// Looks for the edit field inside the inner combo box, then directly inside the outer control, and
// falls back to the outer control itself.
HWND FileNameEdit(HWND dialog) {
    HWND box = GetDlgItem(dialog, kFileNameBox);
    HWND combo = box ? FindWindowExW(box, nullptr, L"ComboBox", nullptr) : nullptr;
    HWND edit = FindWindowExW(combo ? combo : box, nullptr, L"Edit", nullptr);
    return edit ? edit : box;
}

}  // namespace

HWND WaitForSaveDialog(DWORD pid, int timeoutMs) {
    HWND dialog = nullptr;
    WaitFor(
        [&] {
            dialog = FindTopWindow(L"#32770", nullptr, pid, 0);
            // The name must be filled in too: a name set earlier could be overwritten by the
            // dialog's own proposal.
            return dialog && GetDlgItem(dialog, kFileNameBox) && !FileNameIn(dialog).empty() &&
                   IsWindowVisible(dialog);
        },
        timeoutMs);
    return dialog;
}

std::wstring FileNameIn(HWND dialog) {
    wchar_t name[1024] = {};
    GetDlgItemTextW(dialog, kFileNameBox, name, 1024);
    return name;
}

void ChooseFileName(HWND dialog, const std::wstring& name) {
    // The system copies WM_SETTEXT's string across processes, so a local pointer works here.
    SendMessageW(FileNameEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SetForegroundWindow(dialog);
    // Enter goes to whichever window is in front, so the dialog has to get there first.
    WaitFor([&] { return GetForegroundWindow() == dialog; }, 3000);
    PressKeys({VK_RETURN});
}

void CancelDialog(HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

// Also false when the box is still open after the wait that follows the answer.
bool AnswerMessageBox(DWORD pid, const wchar_t* title, int answer) {
    HWND box = FindTopWindow(L"#32770", title, pid);
    if (!box) return false;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
    return WaitFor([&] { return !IsWindow(box); });
}

}  // namespace fwtest
