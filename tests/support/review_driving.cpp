/*
 * Finds another process's review window once, at construction, and then reads its controls by id
 * through that stored handle. Text and state are queried afresh on each call, while clicks go
 * through the real pointer and so need the button uncovered on screen.
 */
#include "review_driving.h"

#include "input.h"
#include "test_support.h"

namespace fwtest {

ReviewWindowView::ReviewWindowView(DWORD pid, int timeoutMs)
    : window_(FindTopWindow(L"FernwickReview", nullptr, pid, timeoutMs)) {}

std::wstring ReviewWindowView::Status() const {
    wchar_t text[1024] = {};
    GetDlgItemTextW(window_, 200, text, 1024);
    return text;
}

bool ReviewWindowView::WaitForStatus(const std::wstring& text, int timeoutMs) const {
    return WaitFor([&] { return Status() == text; }, timeoutMs);
}

bool ReviewWindowView::Enabled(int id) const { return IsWindowEnabled(GetDlgItem(window_, id)) != 0; }

bool ReviewWindowView::Visible(int id) const { return IsWindowVisible(GetDlgItem(window_, id)) != 0; }

void ReviewWindowView::Click(int id) const {
    RECT r = {};
    GetWindowRect(GetDlgItem(window_, id), &r);
    MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    LeftDown();
    LeftUp();
}

}  // namespace fwtest
