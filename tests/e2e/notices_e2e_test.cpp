// The about window of the real program, opened from the tray command.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "fernwick_process.h"
#include "test_support.h"

namespace {

// Opens the about window by posting its command to the running program's host window, then reads
// and measures it from the test process through window messages. One test walks through the
// window's life in order: first opening, text and styles, a repeated request, a tiny layout,
// closing and reopening. Each step relies on the state the previous one left.
constexpr int kNoticesCommand = 1030;
constexpr int kNoticesEdit = 401;

// Sent, not GetWindowText: across processes that reads the creation text only.
LRESULT TextLength(HWND control) { return SendMessageW(control, WM_GETTEXTLENGTH, 0, 0); }

std::wstring ControlText(HWND control) {
    // WM_GETTEXTLENGTH leaves out the terminator, while the size given to WM_GETTEXT counts it,
    // hence the extra element.
    std::vector<wchar_t> text(size_t(TextLength(control)) + 1, L'\0');
    SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

int CountNoticesWindows(DWORD pid) {
    int count = 0;
    HWND window = nullptr;
    // Passing the previous hit makes the search go on after it; windows of the same class in other
    // processes are told apart by their pid.
    while ((window = FindWindowExW(nullptr, window, L"FernwickNotices", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == pid) ++count;
    }
    return count;
}

TEST(NoticesE2E, ShowsTheLicencesOnceAndClosesForGood) {
    fwtest::FernwickInstance app;
    ASSERT_TRUE(app.Start());
    PostMessageW(app.host(), WM_COMMAND, kNoticesCommand, 0);
    HWND window = fwtest::FindTopWindow(L"FernwickNotices", L"Fernwick · 关于与第三方许可", app.id());
    ASSERT_NE(window, nullptr);
    HWND edit = nullptr;
    ASSERT_TRUE(fwtest::WaitFor([&] {
        edit = GetDlgItem(window, kNoticesEdit);
        return edit && IsWindowVisible(window) && TextLength(edit) > 0;
    }));
    const std::wstring text = ControlText(edit);
    // With position 0, rfind can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(L"Fernwick 蕨影匣 0.3.0\r\n", 0), 0u);
    EXPECT_NE(text.find(L"GCC RUNTIME LIBRARY EXCEPTION"), std::wstring::npos);
    EXPECT_NE(text.find(L"Copyright: 2009-2016 the mingw-w64 project"), std::wstring::npos);
    EXPECT_GT(text.size(), 50000u) << "the whole resource, not a part of it";
    const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    // A second request raises the same window.
    PostMessageW(app.host(), WM_COMMAND, kNoticesCommand, 0);
    PostMessageW(app.host(), WM_NULL, 0, 0);
    SendMessageW(app.host(), WM_NULL, 0, 0);  // both handled once this returns
    EXPECT_EQ(CountNoticesWindows(app.id()), 1);

    // Shrunk to nothing, the text box keeps a size of at least one pixel.
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(4, 4));
    // Only the message claims a 4 by 4 client area, so this measures how the window lays out its
    // child for that size.
    RECT r;
    GetWindowRect(edit, &r);
    EXPECT_EQ(r.right - r.left, 1);
    EXPECT_EQ(r.bottom - r.top, 1);

    // Sent rather than posted, so the close has been handled by the time IsWindow looks.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window)) << "closed, not hidden";
    EXPECT_TRUE(app.process().Running());
    PostMessageW(app.host(), WM_COMMAND, kNoticesCommand, 0);
    EXPECT_NE(fwtest::FindTopWindow(L"FernwickNotices", nullptr, app.id()), nullptr) << "built afresh";
}

}  // namespace
