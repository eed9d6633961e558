#include "tray_balloon.h"

#include <windows.h>

#include <vector>

#include "test_support.h"

namespace fwtest {
namespace {

std::vector<std::wstring> ShownTooltipTexts() {
    std::vector<std::wstring> texts;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) != L"tooltips_class32" || !IsWindowVisible(window)) return TRUE;
            // Asked by message: the text lives in the control, not in the window's caption.
            wchar_t text[512] = {};
            DWORD_PTR length = 0;
            if (SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                                    &length)) {
                reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(text);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

}  // namespace

bool WaitForBalloon(const std::wstring& text, int timeoutMs) {
    return WaitFor(
        [&] {
            for (const std::wstring& shown : ShownTooltipTexts()) {
                if (shown == text) return true;
            }
            return false;
        },
        timeoutMs, 100);
}

}  // namespace fwtest
