// Controls created in design units on real windows, and what a DPI change
// does to them.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "app/app.h"
#include "app/host_ids.h"
#include "test_support.h"
#include "ui/child_focus.h"
#include "ui/controls.h"
#include "ui/window_scale.h"

namespace {

// Global because a window procedure is a plain function without access to the fixture. SetUp
// clears it, and tests clear it again between steps.
std::vector<MSG> g_received;
constexpr UINT kMarker = WM_APP + 50;  // posted after a focus change: what was posted before it has arrived

// A top-level window like the program's dialogs: the shared DPI handling first.
LRESULT CALLBACK TestDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == fw::WM_CONTROL_FOCUSED || message == kMarker) g_received.push_back({window, message, wParam, lParam, 0, {}});
    // No app is current while SetUp creates the window, so those early messages go straight to the
    // default handling.
    if (fw::App* app = fw::CurrentApp()) {
        if (fw::HandleScaleMessages(*app, window, message, wParam, lParam)) return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Gives each test an App and one bare 600 by 470 window at (100, 100) whose procedure runs the
// shared scale handling. Tests add controls in design units, send DPI changes and read positions
// and fonts back from the real windows.
class WindowScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = TestDialogProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FernwickScaleTest";
        // When several tests run in one process the class exists from the second one on; this call
        // then fails and the first registration goes on serving.
        RegisterClassExW(&wc);
        app_.instance = GetModuleHandleW(nullptr);
        app_.systemDpi = 96;
        app_.uiFont.reset(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                      L"Microsoft YaHei UI"));
        window_ = CreateWindowExW(0, L"FernwickScaleTest", L"scale test", WS_OVERLAPPEDWINDOW, 100, 100, 600, 470,
                                  nullptr, nullptr, app_.instance, nullptr);
        ASSERT_NE(window_, nullptr);
        fw::SetCurrentApp(&app_);
        g_received.clear();
    }
    // Destroyed while the app is still current, so the shared handling can drop the window's scale
    // record.
    void TearDown() override {
        if (window_) DestroyWindow(window_);
        fw::SetCurrentApp(nullptr);
    }

    // Asks the control for the font it really uses, not the app for the one it meant to set.
    static int FontHeight(HWND control) {
        LOGFONTW font = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
        return font.lfHeight;
    }
    // Client coordinates of the parent, so the result does not depend on where the window stands
    // on the screen.
    static RECT PlaceInParent(HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Messages posted to one queue arrive in order, so once the marker is last in g_received,
    // whatever was posted before it has been recorded.
    void PumpUntilMarker() {
        PostMessageW(window_, kMarker, 0, 0);
        ASSERT_TRUE(
            fwtest::WaitFor([] { return !g_received.empty() && g_received.back().message == kMarker; }, 2000, 5));
    }
    // Taking the rectangle by value keeps it alive for the whole call, as the message is sent and
    // carries only a pointer.
    void SendDpiChange(int dpi, RECT suggested) {
        SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }

    fw::App app_;
    HWND window_ = nullptr;
};

TEST_F(WindowScaleTest, OnlyTheExactEditClassGetsTheClientEdge) {
    // Windows itself ignores case in class names, so all three spellings create an edit control.
    // Only the comparison that adds the edge is exact.
    const struct {
        const wchar_t* className;
        bool edge;
    } cases[] = {{L"EDIT", true}, {L"edit", false}, {L"Edit", false}, {L"STATIC", false}, {L"BUTTON", false}};
    for (const auto& c : cases) {
        HWND control = fw::CreateControl(app_, window_, c.className, L"x", 0, 300, 10, 10, 80, 20);
        ASSERT_NE(control, nullptr);
        const bool edge = (GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
        EXPECT_EQ(edge, c.edge) << static_cast<const void*>(c.className);
        EXPECT_TRUE(GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE);
    }
    // Each control created leaves one entry in its parent's record, which later DPI changes work
    // from.
    EXPECT_EQ(app_.scales.at(window_).controls.size(), std::size(cases));
    EXPECT_EQ(app_.scales.at(window_).dpi, 96);
}

TEST_F(WindowScaleTest, DpiChangeMovesEveryControlAndRenewsTheFont) {
    HWND label = fw::CreateLabel(app_, window_, L"标签", 22, 16, 200, 24);
    HWND button = fw::CreateControl(app_, window_, L"BUTTON", L"按钮", WS_TABSTOP, 1020, 18, 335, 90, 32);
    ASSERT_TRUE(label && button);
    EXPECT_EQ(PlaceInParent(label).left, 22);
    EXPECT_EQ(FontHeight(label), -12);

    // 900 by 705, the starting size of 600 by 470 times 1.5.
    const RECT suggested = {200, 150, 1100, 855};
    SendDpiChange(144, suggested);
    RECT window;
    GetWindowRect(window_, &window);
    EXPECT_EQ(window.left, suggested.left);
    EXPECT_EQ(window.top, suggested.top);
    EXPECT_EQ(window.right, suggested.right);
    EXPECT_EQ(window.bottom, suggested.bottom);
    EXPECT_EQ(app_.scales.at(window_).dpi, 144);
    const RECT l = PlaceInParent(label);
    // At 1.5 times the design, 22, 16 and 200 become 33, 24 and 300.
    EXPECT_EQ(l.left, 33);
    EXPECT_EQ(l.top, 24);
    EXPECT_EQ(l.right - l.left, 300);
    const RECT b = PlaceInParent(button);
    EXPECT_EQ(b.left, 27);
    EXPECT_EQ(b.top, 503);  // 502.5 rounded
    EXPECT_EQ(b.bottom - b.top, 48);
    EXPECT_EQ(FontHeight(label), -18);
    EXPECT_EQ(FontHeight(button), -18);
    // Other code can scale single values by the window's own DPI, here 144 although systemDpi is
    // still 96.
    EXPECT_EQ(fw::ScaleForWindow(app_, window_, 100), 150);

    // Back on a 96-DPI monitor: the design values, not the scaled ones, are the source.
    SendDpiChange(96, {200, 150, 800, 620});
    EXPECT_EQ(PlaceInParent(label).left, 22);
    EXPECT_EQ(PlaceInParent(button).top, 335);
    EXPECT_EQ(FontHeight(button), -12);
}

TEST_F(WindowScaleTest, NonsenseDpiIsClampedBeforeTheLayout) {
    // Placed at 96 units so that the scaled position equals the DPI in use, which makes the
    // expected values easy to read.
    HWND label = fw::CreateLabel(app_, window_, L"x", 96, 96, 96, 24);
    const struct {
        // The accepted range ends at 48 and 768: 1000 is laid out as 768 and 30 as 48.
        int sent, laidOut, left;
    } cases[] = {{1000, 768, 768}, {30, 48, 48}};
    for (const auto& c : cases) {
        SendDpiChange(c.sent, {100, 100, 700, 570});
        EXPECT_EQ(app_.scales.at(window_).dpi, c.laidOut) << c.sent;
        EXPECT_EQ(PlaceInParent(label).left, c.left) << c.sent;
    }
}

TEST_F(WindowScaleTest, WithoutASuggestionTheWindowSizeFollowsTheDpi) {
    // The window needs at least one control, as one without a scale record is left alone.
    fw::CreateLabel(app_, window_, L"x", 0, 0, 10, 10);
    fw::ApplyWindowDpi(app_, window_, 192, nullptr);
    RECT r;
    GetWindowRect(window_, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    // Doubled from 600 by 470, with the top-left corner kept in place.
    EXPECT_EQ(r.right - r.left, 1200);
    EXPECT_EQ(r.bottom - r.top, 940);
}

TEST_F(WindowScaleTest, WindowsWithoutControlsAreLeftAloneAndRecordsEndWithTheWindow) {
    // The tiny suggestion makes it obvious if the rectangle were applied after all.
    SendDpiChange(144, {0, 0, 10, 10});
    RECT r;
    GetWindowRect(window_, &r);
    EXPECT_EQ(r.right - r.left, 600);  // no record: nothing moved
    EXPECT_TRUE(app_.scales.empty());
    EXPECT_EQ(fw::ScaleForWindow(app_, window_, 100), 100);

    fw::CreateLabel(app_, window_, L"x", 0, 0, 10, 10);
    fw::FitWindowToDpi(app_, window_);
    ASSERT_EQ(app_.scales.count(window_), 1u);
    EXPECT_TRUE(app_.scales.at(window_).font);
    // The record has to go with the window, since Windows can hand out the same handle value again
    // for a new one.
    DestroyWindow(window_);
    EXPECT_EQ(app_.scales.count(window_), 0u);
    // Keeps TearDown from destroying the window a second time.
    window_ = nullptr;
}

TEST_F(WindowScaleTest, ComboCheckAndTextHelpers) {
    HWND combo = fw::CreateCombo(app_, window_, 310, 10, 10, 120, {L"一", L"二", L"三"}, 1);
    ASSERT_NE(combo, nullptr);
    // The combo box hands WS_VSCROLL on to its list; the rest stays on the box.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(combo, GWL_STYLE)) & 0x00010003u, 0x00010003u);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    // The recorded height covers the dropped-down list as well, so it is far larger than the
    // closed box.
    EXPECT_EQ(app_.scales.at(window_).controls.back().height, 240);
    HWND none = fw::CreateCombo(app_, window_, 311, 10, 40, 120, {L"一"}, 5);
    // Index 5 is beyond the single entry, so nothing is selected.
    EXPECT_EQ(SendMessageW(none, CB_GETCURSEL, 0, 0), CB_ERR);

    fw::CreateControl(app_, window_, L"BUTTON", L"勾选", BS_AUTOCHECKBOX, 320, 10, 80, 100, 20);
    EXPECT_FALSE(fw::GetCheck(window_, 320));
    fw::SetCheck(window_, 320, true);
    EXPECT_TRUE(fw::GetCheck(window_, 320));
    fw::SetCheck(window_, 320, false);
    EXPECT_FALSE(fw::GetCheck(window_, 320));

    // Long enough to show a text cut off by a small fixed buffer.
    const std::wstring longText(1000, L'字');
    fw::CreateControl(app_, window_, L"EDIT", longText, ES_AUTOHSCROLL, 330, 10, 110, 200, 24);
    EXPECT_EQ(fw::GetControlText(window_, 330), longText);
    // A control that does not exist reads as empty text, not as a failure.
    EXPECT_EQ(fw::GetControlText(window_, 999), L"");
}

TEST_F(WindowScaleTest, SettingsControlsReportTheirFocusByPosting) {
    // Focus is reported only for controls of the settings window, so the test window takes that
    // role before they are created.
    app_.settings.window = window_;
    HWND first = fw::CreateControl(app_, window_, L"BUTTON", L"一", WS_TABSTOP, 401, 10, 10, 80, 24);
    HWND second = fw::CreateControl(app_, window_, L"BUTTON", L"二", WS_TABSTOP, 402, 10, 40, 80, 24);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(first);
    PumpUntilMarker();
    // Drops the report for the first button and its marker, so that only the second change is
    // counted.
    g_received.clear();
    SetFocus(second);
    EXPECT_TRUE(g_received.empty());  // posted, so nothing arrives during the focus change
    PumpUntilMarker();
    // Exactly the focus report and the marker.
    ASSERT_EQ(g_received.size(), 2u);
    // WM_APP + 7, written as a number so that a change to the constant is noticed.
    EXPECT_EQ(g_received[0].message, 32775u);
    // The report names the control that gained the focus, not the one that lost it.
    EXPECT_EQ(reinterpret_cast<HWND>(g_received[0].wParam), second);
    EXPECT_EQ(g_received[0].lParam, 0);

    // Controls of other windows are not watched.
    app_.settings.window = nullptr;
    HWND other = fw::CreateControl(app_, window_, L"BUTTON", L"三", WS_TABSTOP, 403, 10, 70, 80, 24);
    g_received.clear();
    SetFocus(other);
    PumpUntilMarker();
    // Only the marker arrived.
    ASSERT_EQ(g_received.size(), 1u);
}

}  // namespace
