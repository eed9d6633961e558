/*
 * Finds and operates a running program's windows from the test process: shown windows, message
 * boxes, buttons, check boxes, focus and hotkey fields. Actions that can open a modal box are
 * posted rather than sent, so the test is not held up, and the outcome is then polled for. An
 * optional screenshot of the whole desktop can be saved along the way.
 */
#include "settings_driving.h"

#include <commctrl.h>
#include <objbase.h>

#include "capture/display_snapshot.h"
#include "capture/screen_capture.h"
#include "input.h"
#include "message_box_watcher.h"
#include "output/png_encoder.h"
#include "test_support.h"

namespace fwtest {

HWND WaitForShownWindow(const wchar_t* className, const wchar_t* title, DWORD pid, int timeoutMs) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            // Zero timeout, as the surrounding WaitFor does the repeating; a window found while
            // still hidden is looked up again on the next poll.
            found = FindTopWindow(className, title, pid, 0);
            return found && IsWindowVisible(found);
        },
        timeoutMs);
    // Checked once more because the wait can end with a window that exists but is not visible;
    // callers get null for that.
    return found && IsWindowVisible(found) ? found : nullptr;
}

HWND WaitForSettingsWindow(DWORD pid, int timeoutMs) {
    return WaitForShownWindow(L"FernwickSettings", nullptr, pid, timeoutMs);
}

std::wstring TakeMessageBox(DWORD pid, int answer, int timeoutMs) {
    HWND box = FindTopWindow(L"#32770", L"Fernwick 蕨影匣", pid, timeoutMs);
    if (!box) return L"";
    // Read before the answer is posted, as the text is gone once the box closes.
    const std::wstring text = MessageBoxText(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
    WaitFor([&] { return !IsWindow(box); });
    return text;
}

void ClickControl(HWND window, int id) {
    SetForegroundWindow(window);
    WaitFor([&] { return GetForegroundWindow() == window; }, 3000);
    // The button's own click, posted: its handler may open a modal box, and
    // two mouse clicks in quick succession can be taken for a double click.
    PostMessageW(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

// Looks before each click, so a box already in the wanted state is left alone. Up to three clicks,
// each given two seconds to show, also suit a three-state box, where the wanted state can be two
// clicks away.
bool ClickCheckBoxTo(HWND window, int id, UINT state) {
    for (int click = 0; click < 3; ++click) {
        if (IsDlgButtonChecked(window, id) == state) return true;
        ClickControl(window, id);
        if (WaitFor([&] { return IsDlgButtonChecked(window, id) == state; }, 2000)) return true;
    }
    return IsDlgButtonChecked(window, id) == state;
}

void FocusControl(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    SetForegroundWindow(window);
    WaitFor([&] { return GetForegroundWindow() == window; }, 3000);
    RECT r = {};
    GetWindowRect(control, &r);
    MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    LeftDown();
    LeftUp();
    // GetFocus reports only on the calling thread's own input queue, so the focus is read from the
    // window's thread instead.
    WaitFor([&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus == control;
    });
}

// The low byte of value is the virtual key and the high byte the HOTKEYF_ modifiers: Ctrl+A is
// 0x0241.
void SetHotkeyControl(HWND window, int id, WORD value) {
    SendDlgItemMessageW(window, id, HKM_SETHOTKEY, value, 0);
}

std::wstring ControlText(HWND window, int id) {
    std::wstring text(4096, L'\0');
    text.resize(static_cast<size_t>(GetDlgItemTextW(window, id, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SaveScreenshotIfAsked(const std::wstring& name) {
    const std::wstring folder = EnvVar(L"FW_SCREENSHOT_DIR");
    // Without the environment variable this returns before the 400 ms pause, so ordinary runs lose
    // no time.
    if (folder.empty()) return;
    // Windows of this process paint while it pumps; the program's own have
    // the same moment to reach the screen.
    const ULONGLONG end = GetTickCount64() + 400;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    // Fails when the thread is already in the multithreaded apartment; COM is usable then as well,
    // but this call must not be balanced by CoUninitialize below.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    try {
        const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
        const auto captures = fw::CaptureMonitors(snapshot, false, snapshot.virtualBounds);
        const fw::ImagePtr image = fw::ComposeCapture(captures, snapshot.virtualBounds, nullptr, 0, 0);
        const std::wstring path = folder + L"\\" + name + L".png";
        DeleteFileW(path.c_str());
        bool created = false;
        fw::EncodePngToNewFile(*image, path, created);
    } catch (const std::exception&) {
        // A picture for the eye only: a failure here fails no test.
    }
    if (com) CoUninitialize();
}

}  // namespace fwtest
