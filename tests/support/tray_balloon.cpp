/*
 * Finds balloons by walking the top-level windows for visible tooltip controls and asking each for
 * its text. Every call takes a new snapshot. WaitForBalloon repeats that until the text turns up,
 * while ShownBalloonRect looks just once, so wait for the balloon before asking for its place.
 */
#include "tray_balloon.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "test_support.h"

namespace fwtest {
namespace {

struct ShownTooltip {
    HWND window;
    std::wstring text;
};

// Returns TRUE on every path, since FALSE would end the enumeration early.
BOOL CALLBACK CollectShownTooltip(HWND window, LPARAM data) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != L"tooltips_class32" || !IsWindowVisible(window)) return TRUE;
    // Asked by message: the text lives in the control, not in the window's caption.
    wchar_t text[512] = {};
    DWORD_PTR length = 0;
    // The time limit keeps a hung window from blocking the test; such a window is left out. Text
    // beyond 511 characters is cut.
    if (SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                            &length)) {
        reinterpret_cast<std::vector<ShownTooltip>*>(data)->push_back({window, text});
    }
    return TRUE;
}

std::vector<ShownTooltip> ShownTooltips() {
    std::vector<ShownTooltip> tips;
    EnumWindows(CollectShownTooltip, reinterpret_cast<LPARAM>(&tips));
    return tips;
}

std::vector<std::wstring> ShownTooltipTexts() {
    std::vector<std::wstring> texts;
    for (const ShownTooltip& tip : ShownTooltips()) texts.push_back(tip.text);
    return texts;
}

}  // namespace

testing::AssertionResult WaitForBalloon(const std::wstring& text, int timeoutMs) {
    // Lives outside the lambda so that the failure message can list what the last poll saw.
    std::vector<std::wstring> shown;
    const bool found = WaitFor(
        [&] {
            shown = ShownTooltipTexts();
            return std::find(shown.begin(), shown.end(), text) != shown.end();
        },
        timeoutMs, 100);
    if (found) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "balloons on the screen at the end:";
    for (const std::wstring& other : shown) failure << " " << testing::PrintToString(other);
    return failure;
}

RECT ShownBalloonRect(const std::wstring& text) {
    RECT rect = {};
    for (const ShownTooltip& tip : ShownTooltips()) {
        if (tip.text == text) GetWindowRect(tip.window, &rect);
    }
    return rect;
}

}  // namespace fwtest
