// The review window in this process: its buttons, its preview and the exit
// that waits for a save. A "save" here is gated by the test: the worker
// handle is an event that the test signals when the save shall be over.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "app/app.h"
#include "app/exit_handling.h"
#include "app/host_ids.h"
#include "app/window_classes.h"
#include "output/path_utils.h"
#include "output/review_layout.h"
#include "output/review_window.h"
#include "output/save_job.h"
#include "test_support.h"

namespace {

// Runs the review window inside the test process on an App built by the fixture, with no message
// loop. Messages are sent directly, and the save timer's handler is called by hand. A save is
// played by an unsignalled event in place of a worker thread, with its outcome filled in
// beforehand, so a test decides when it ends. The cases then compare status text, buttons and task
// state after saves, exits and closing. SetUp must publish the App before a window is used, and
// TearDown withdraws it last.
constexpr const wchar_t* kKeptLine = L"当前图像仍保留。请另存为或复制。";

// An image whose left half is red and right half blue.
fw::ImagePtr TwoColourImage(int32_t width, int32_t height) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image->Row(y));
        // Integer division puts the middle column of an odd width into the blue half. Values are
        // 0xAARRGGBB, fully opaque.
        for (int32_t x = 0; x < width; ++x) row[x] = x < width / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    }
    return image;
}

class ReviewWindowTest : public ::testing::Test {
public:  // the cases below reach the fixture through function pointers
    void SetUp() override {
        fw::RegisterWindowClasses(GetModuleHandleW(nullptr));
        app_.instance = GetModuleHandleW(nullptr);
        // At 96 DPI nothing is scaled, so the tests can state positions in plain pixels.
        app_.systemDpi = 96;
        app_.uiFont.reset(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                      L"Microsoft YaHei UI"));
        app_.host = CreateWindowExW(WS_EX_TOOLWINDOW, fw::kHostClass, L"Fernwick review test", 0, 0, 0, 0, 0,
                                    nullptr, nullptr, app_.instance, nullptr);
        ASSERT_NE(app_.host, nullptr);
        // A finished capture is the starting point: state Result and an image to keep.
        // BeginGatedSave hands the sequence number on to its job.
        app_.taskState = fw::TaskState::Result;
        app_.taskSequence = 7;
        app_.resultImage = TwoColourImage(110, 20);
        fw::SetCurrentApp(&app_);
    }
    void TearDown() override {
        // The windows go while the App is still published, so their procedures can reach it during
        // destruction. The pointer is cleared last because app_ dies with the fixture. A test that
        // closed the review window has left it null.
        app_.saveThread.reset();
        if (app_.review) DestroyWindow(app_.review);
        if (app_.host) DestroyWindow(app_.host);
        fw::SetCurrentApp(nullptr);
    }

    // A save that runs until FinishSave; its outcome is set beforehand.
    void BeginGatedSave(bool published) {
        // Manual reset and not signalled: like a thread handle, it stays signalled once set,
        // however often it is waited on.
        gate_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        app_.saveThread.reset(gate_);
        app_.saveJob = std::make_unique<fw::SaveJob>(
            fw::MakeSaveJob(app_.taskSequence, app_.resultImage, L"C:\\shots\\a.png", true, false));
        // No worker runs that could fill in the outcome, so it is written before the gate opens.
        app_.saveJob->outcome.published = published;
        app_.saveJob->outcome.path = L"C:\\shots\\a.png";
        app_.saveJob->outcome.error = L"无法写入文件：C:\\shots\\a.png";
        fw::SetReviewStatus(app_, L"正在保存 PNG…");
    }
    void FinishSave() {
        // The event has to be set first; otherwise the handler would find the save still running.
        SetEvent(gate_);
        fw::OnSavePollTimer(app_);
    }

    HWND Control(int id) const { return GetDlgItem(app_.review, id); }
    std::wstring StatusText() const {
        wchar_t text[512] = {};
        GetDlgItemTextW(app_.review, fw::ReviewStatusId, text, 512);
        return text;
    }
    void ExpectButtons(bool save, bool copy, bool retry, bool close, bool withdraw) const {
        // The save flag stands for both Save and Save as. Withdraw is judged by visibility, the
        // others by being enabled.
        EXPECT_EQ(IsWindowEnabled(Control(fw::ReviewSaveId)) != 0, save);
        EXPECT_EQ(IsWindowEnabled(Control(fw::ReviewSaveAsId)) != 0, save);
        EXPECT_EQ(IsWindowEnabled(Control(fw::ReviewCopyId)) != 0, copy);
        EXPECT_EQ(IsWindowEnabled(Control(fw::ReviewRetryCopyId)) != 0, retry);
        EXPECT_EQ(IsWindowEnabled(Control(fw::ReviewCloseId)) != 0, close);
        EXPECT_EQ(IsWindowVisible(Control(fw::ReviewWithdrawExitId)) != 0, withdraw);
    }
    // Esc as the message loop delivers it: through the dialog navigation.
    void PressEscape() {
        MSG msg = {};
        // The thread may have no focused window. IsDialogMessageW handles only messages for the
        // dialog or its children, so the review window itself is the fallback.
        msg.hwnd = GetFocus() ? GetFocus() : app_.review;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_ESCAPE;
        ASSERT_TRUE(IsDialogMessageW(app_.review, &msg));
    }

    fw::App app_;
    HANDLE gate_ = nullptr;  // owned by app_.saveThread
};

TEST_F(ReviewWindowTest, OpensWithTheFrozenTextAndAllControlsInPlace) {
    fw::ShowReviewWindow(app_);
    ASSERT_NE(app_.review, nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(app_.review, title, 64);
    EXPECT_STREQ(title, L"Fernwick · 截图结果");
    EXPECT_TRUE(IsWindowVisible(app_.review));
    EXPECT_EQ(StatusText(), L"当前截图已冻结，可保存、另存为或复制。");
    const LONG_PTR style = GetWindowLongPtrW(app_.review, GWL_STYLE);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongPtrW(app_.review, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    const struct {
        int id;
        const wchar_t* text;
        // Client coordinates at 96 DPI, as left, top, right, bottom.
        RECT place;
    } controls[] = {
        {fw::ReviewSaveId, L"保存", {18, 335, 108, 367}},
        {fw::ReviewSaveAsId, L"另存为…", {118, 335, 218, 367}},
        {fw::ReviewCopyId, L"复制图片", {228, 335, 328, 367}},
        {fw::ReviewRetryCopyId, L"重试复制", {338, 335, 438, 367}},
        {fw::ReviewCloseId, L"关闭/取消", {448, 335, 568, 367}},
        {fw::ReviewWithdrawExitId, L"撤回退出", {448, 374, 568, 402}},
    };
    for (const auto& c : controls) {
        HWND control = Control(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        wchar_t text[32] = {};
        GetWindowTextW(control, text, 32);
        EXPECT_STREQ(text, c.text);
        RECT r;
        GetWindowRect(control, &r);
        // Two points are converted at once, the top left and the bottom right corner of the
        // rectangle.
        MapWindowPoints(nullptr, app_.review, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.place.left) << c.id;
        EXPECT_EQ(r.top, c.place.top) << c.id;
        EXPECT_EQ(r.right, c.place.right) << c.id;
        EXPECT_EQ(r.bottom, c.place.bottom) << c.id;
        EXPECT_TRUE(GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP);
    }
    // Retry is off because no copy has failed, and withdraw is hidden because no exit was
    // requested.
    ExpectButtons(true, true, false, true, false);
    EXPECT_EQ(app_.scales.count(app_.review), 1u);  // registered for DPI changes
}

TEST_F(ReviewWindowTest, PreviewIsEnlargedAndCentredOnLightGrey) {
    fw::ShowReviewWindow(app_);
    // The colours are read from the screen, so no other window may cover this one. The zero size
    // is ignored because of SWP_NOSIZE.
    SetWindowPos(app_.review, HWND_TOPMOST, 50, 50, 0, 0, SWP_NOSIZE);
    UpdateWindow(app_.review);
    auto at = [&](int x, int y) {
        POINT p = {x, y};
        ClientToScreen(app_.review, &p);
        HDC screen = GetDC(nullptr);
        const COLORREF c = GetPixel(screen, p.x, p.y);
        ReleaseDC(nullptr, screen);
        return c;
    };
    // 110 x 20 becomes 550 x 100 at (18, 151).
    const struct {
        const char* where;
        // The picture covers x 18 to 567 and y 151 to 250, and its halves meet at 18 + 55 * 5 =
        // 293. Rows 152 and 249 therefore lie just inside it, 140 and 260 outside.
        int x, y;
        COLORREF expected;
    } points[] = {
        {"area corner", 19, 87, RGB(192, 192, 192)},  {"above the picture", 293, 140, RGB(192, 192, 192)},
        {"below the picture", 293, 260, RGB(192, 192, 192)}, {"left half", 100, 200, RGB(255, 0, 0)},
        {"right half", 480, 200, RGB(0, 0, 255)},      {"top row", 100, 152, RGB(255, 0, 0)},
        {"bottom row", 480, 249, RGB(0, 0, 255)},
    };
    // What was painted may reach the screen a little later. Only this first point is polled; the
    // others are read once afterwards.
    ASSERT_TRUE(fwtest::WaitFor([&] { return at(100, 200) == RGB(255, 0, 0); }, 3000));
    for (const auto& p : points) EXPECT_EQ(at(p.x, p.y), p.expected) << p.where;
}

TEST_F(ReviewWindowTest, StatusChangesWithoutShowingAndButtonsFollowTheTask) {
    fw::ShowReviewWindow(app_);
    // Hidden on purpose: a new status must change the text without bringing the window back.
    ShowWindow(app_.review, SW_HIDE);
    fw::SetReviewStatus(app_, L"PNG 已保存；剪贴板暂不可用。");
    EXPECT_FALSE(IsWindowVisible(app_.review));
    EXPECT_EQ(StatusText(), L"PNG 已保存；剪贴板暂不可用。");

    // Saved, then a copy failed: only the copies remain.
    app_.savedInTask = true;
    // The clipboard action still pending is what Retry is for, while savedInTask takes both save
    // buttons away. Showing the window again brings the buttons up to date.
    app_.clipboard.action = fw::ClipboardImage;
    fw::ShowReviewWindow(app_);
    ExpectButtons(false, true, true, true, false);

    // While a save runs nothing can be pressed, and Esc does nothing.
    app_.savedInTask = false;
    // The status set in here also refreshes the buttons, so no second call to show the window is
    // needed.
    BeginGatedSave(true);
    ExpectButtons(false, false, false, false, false);
    PressEscape();
    EXPECT_EQ(StatusText(), L"正在保存 PNG…");
    EXPECT_NE(app_.review, nullptr);
}

TEST_F(ReviewWindowTest, ExitDuringASaveCanBeWithdrawn) {
    struct Way {
        const char* name;
        void (*withdraw)(ReviewWindowTest&);
    };
    // During an exit the close box and Esc withdraw it; without a save running they end the task,
    // as a later test shows.
    const Way ways[] = {
        {"button", [](ReviewWindowTest& t) { SendMessageW(t.Control(fw::ReviewWithdrawExitId), BM_CLICK, 0, 0); }},
        {"close box", [](ReviewWindowTest& t) { SendMessageW(t.app_.review, WM_CLOSE, 0, 0); }},
        {"Esc", [](ReviewWindowTest& t) { t.PressEscape(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        BeginGatedSave(true);
        fw::RequestExit(app_);  // no question while a save runs
        ASSERT_NE(app_.review, nullptr);
        EXPECT_TRUE(app_.exitRequested);
        EXPECT_EQ(StatusText(), L"正在完成保存，随后退出…");
        ExpectButtons(false, false, false, false, true);
        fw::RequestExit(app_);  // asked again: the same, nothing more
        EXPECT_EQ(StatusText(), L"正在完成保存，随后退出…");

        way.withdraw(*this);
        EXPECT_FALSE(app_.exitRequested);
        EXPECT_EQ(StatusText(), L"已撤回退出，正在保存 PNG…");
        ExpectButtons(false, false, false, false, false);
        EXPECT_EQ(app_.taskState, fw::TaskState::Result);
        // The gate was never opened, so the save is dropped by hand and the next round starts with
        // none running.
        app_.saveThread.reset();
        app_.saveJob.reset();
    }
}

TEST_F(ReviewWindowTest, FailedSaveDuringAnExitKeepsTheProgramAndTheImage) {
    fw::ShowReviewWindow(app_);
    BeginGatedSave(false);
    fw::RequestExit(app_);
    ASSERT_TRUE(app_.exitRequested);
    // The failed outcome is seen only now, and it cancels the exit that was waiting for it.
    FinishSave();
    EXPECT_FALSE(app_.exitRequested);
    EXPECT_TRUE(IsWindow(app_.host));
    EXPECT_TRUE(app_.resultImage);
    const std::wstring status = StatusText();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(status.rfind(L"无法写入文件：C:\\shots\\a.png", 0), 0u) << "the save error comes first";
    EXPECT_EQ(status.substr(status.size() - std::wcslen(kKeptLine)), kKeptLine);
    // Saving is possible again. Retry stays off because it was the save that failed, not a copy.
    ExpectButtons(true, true, false, true, false);
}

TEST_F(ReviewWindowTest, CloseAndEscEndTheTaskUnlessTheSaveAsDialogIsOpen) {
    struct Way {
        const char* name;
        void (*close)(ReviewWindowTest&);
    };
    const Way ways[] = {
        {"close box", [](ReviewWindowTest& t) { SendMessageW(t.app_.review, WM_CLOSE, 0, 0); }},
        {"Esc", [](ReviewWindowTest& t) { t.PressEscape(); }},
        {"关闭/取消", [](ReviewWindowTest& t) { SendMessageW(t.Control(fw::ReviewCloseId), BM_CLICK, 0, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Closing resets the state and drops the image, so each round has to set up both again.
        app_.taskState = fw::TaskState::Result;
        app_.resultImage = TwoColourImage(4, 4);
        fw::ShowReviewWindow(app_);
        app_.saveDialogOpen = true;
        // With the dialog marked as open the same message must be ignored; the real attempt
        // follows once the flag is cleared.
        SendMessageW(app_.review, WM_CLOSE, 0, 0);
        EXPECT_NE(app_.review, nullptr);
        app_.saveDialogOpen = false;
        way.close(*this);
        EXPECT_EQ(app_.review, nullptr);
        EXPECT_EQ(app_.taskState, fw::TaskState::Idle);
        EXPECT_FALSE(app_.resultImage);
    }
}

// Every line of a status is readable: all of it fits, or the control scrolls
// to its last line.
bool EveryLineReadable(HWND control, const std::wstring& text) {
    RECT client;
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    // Measured with the control's own font, as another one would wrap the lines differently.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    // The width is fixed to the client area, and DT_CALCRECT extends only the bottom to the height
    // the wrapped text needs.
    RECT needed = {0, 0, client.right, 0};
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    if (needed.bottom <= client.bottom) return true;

    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    // Text that does not fit can be reached only in an edit control; for other classes this is a
    // failure.
    if (_wcsicmp(className, L"Edit") != 0) return false;
    const LRESULT lines = SendMessageW(control, EM_GETLINECOUNT, 0, 0);
    // Asks for more lines than can be scrolled, and the control stops at its end.
    SendMessageW(control, EM_LINESCROLL, 0, lines);
    const LRESULT first = SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0);
    // Counts whole lines only: a client height of 100 with lines of 16 gives 6.
    const LONG visible = metrics.tmHeight > 0 ? client.bottom / metrics.tmHeight : 0;
    // Scrolls back to the top, so that the check at the next DPI starts from the same position.
    SendMessageW(control, EM_LINESCROLL, 0, -lines);
    // With 9 lines and 6 visible, the first visible one must have become 3, since 3 + 6 reaches 9.
    // A first line of 0 means that the control did not move although the text is too long.
    return first > 0 && first + visible >= lines;
}

TEST_F(ReviewWindowTest, LongStatusOfAnUncertainNetworkSaveStaysReadable) {
    // Several lines, a system error text and a long path without spaces together make a status
    // that is hard to fit.
    const std::wstring status = L"保存结果待核验：请先检查目标文件，确认后再重试。\r\n" +
                                fw::WindowsErrorText(ERROR_UNEXP_NET_ERR) +
                                L"\r\n目标：\\\\fileserver\\team-share\\screenshots\\2026\\december\\region_1920x1080_"
                                L"20261216-131500.png\r\n当前图像仍保留。请另存为或复制。";
    fw::ShowReviewWindow(app_);
    fw::SetReviewStatus(app_, status);
    HWND control = Control(fw::ReviewStatusId);
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        // At 144 DPI the size grows from 600 x 470 to 900 x 705. The pointer to this local is
        // valid for the handler because SendMessageW returns only after the message was handled.
        RECT suggested = {100, 100, 100 + 600 * dpi / 96, 100 + 470 * dpi / 96};
        SendMessageW(app_.review, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        wchar_t shown[2048] = {};
        GetWindowTextW(control, shown, 2048);
        EXPECT_EQ(shown, status);  // the text itself stays as it is
        EXPECT_TRUE(EveryLineReadable(control, status));
    }
}

}  // namespace
