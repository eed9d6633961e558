#pragma once
// The review window of a running Fernwick, read and pressed from outside.
#include <windows.h>

#include <string>

namespace fwtest {

class ReviewWindowView {
public:
    // Waits up to timeoutMs for the review window of process pid.
    explicit ReviewWindowView(DWORD pid, int timeoutMs = 10000);

    HWND window() const { return window_; }
    bool Exists() const { return window_ && IsWindow(window_); }
    std::wstring Status() const;
    // Waits until the status line reads text exactly.
    bool WaitForStatus(const std::wstring& text, int timeoutMs = 10000) const;
    bool Enabled(int id) const;
    bool Visible(int id) const;
    // Clicks the button with the real mouse, as a user would.
    void Click(int id) const;

private:
    HWND window_ = nullptr;
};

}  // namespace fwtest
