// Scrolling captures of a window of our own that shows a known tall page, in
// the real program with real input: the saved picture must be the page.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "com_test.h"
#include "config/config_reader.h"
#include "editor/editor_window.h"
#include "editor_driving.h"
#include "fernwick_process.h"
#include "input.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "scroll_page.h"
#include "settings_driving.h"
#include "test_support.h"
#include "tray_balloon.h"
#include "wic_png_reader.h"

namespace {

using fwtest::FernwickInstance;
using fwtest::PageKind;
using fwtest::ScrollPage;

constexpr int kLeft = 300, kTop = 200;
constexpr int kRight = kLeft + ScrollPage::kWidth, kBottom = kTop + ScrollPage::kHeight;

// Ctrl+Shift+L with a window of this process in front: injected keys go
// through the foreground window's queue.
void PressHotkeyInFront() {
    const fwtest::PatternWindow focus(10, 10, 40, 40);
    SetForegroundWindow(focus.hwnd());
    fwtest::WaitFor([&] { return GetForegroundWindow() == focus.hwnd(); });
    fwtest::PressKeys({VK_CONTROL, VK_SHIFT, 'L'});
}

// Opens the selection with command and selects exactly the page window.
bool SelectPage(FernwickInstance& app, int command) {
    PostMessageW(app.host(), WM_COMMAND, static_cast<WPARAM>(command), 0);
    if (!fwtest::WaitForOverlayInput(app.id())) return false;
    fwtest::DragOnOverlay(kLeft, kTop, kRight, kBottom);
    return true;
}

class ScrollCaptureE2E : public fwtest::ComTest {
protected:
    // The page window of another process, in front, at its start; option
    // "still" or one of the page's kinds.
    bool ShowPage(bool still = false) { return ShowPage(std::wstring(still ? L"still" : L"")); }
    bool ShowPage(const std::wstring& option) {
        page_ = std::make_unique<fwtest::Process>(fwtest::EnvVar(L"FW_HELPER"),
                                                  L"scroll_page 300 200" + (option.empty() ? L"" : L" " + option));
        pageWindow_ = fwtest::FindTopWindow(L"FernwickTestScrollPage", nullptr, page_->id());
        return pageWindow_ != nullptr;
    }

    bool Start(FernwickInstance& app, fw::Config config = fw::Config()) {
        config.Pattern = L"{mode}_{w}x{h}";
        return app.StartWith(config);
    }

    // Shows the page, starts the program and a scrolling capture of the page
    // from command 1040; its status window, or null.
    HWND BeginScrolling(FernwickInstance& app) {
        if (!ShowPage() || !Start(app) || !SelectPage(app, 1040)) return nullptr;
        fwtest::PressKeys({VK_RETURN});
        return StatusWindow(app);
    }

    static HWND StatusWindow(const FernwickInstance& app, int timeoutMs = 10000) {
        return fwtest::FindTopWindow(L"FernwickScrollStatus", nullptr, app.id(), timeoutMs);
    }

    // Clicks one of 完成, 标注, 取消 (0, 1, 2) with the real mouse; moving the
    // pointer out of the area also stops the automatic scrolling.
    static void ClickStatusButton(HWND status, int button) {
        POINT p = {12 + 105 * button + 48, 40 + 15};  // the 96-DPI layout
        ClientToScreen(status, &p);
        fwtest::MoveMouse(p.x, p.y);
        Sleep(100);
        fwtest::MoveMouse(p.x, p.y);
        fwtest::LeftDown();
        fwtest::LeftUp();
    }

    static int StitchedRows(HWND status) {
        wchar_t text[128] = {};
        GetWindowTextW(status, text, 128);
        const std::wstring t = text;
        const size_t digits = t.find_first_of(L"0123456789");
        return digits == std::wstring::npos ? 0 : std::stoi(t.substr(digits));
    }

    fwtest::DecodedPng OnlyShot(const FernwickInstance& app, const std::wstring& name, int timeoutMs = 60000) {
        const auto names = app.WaitForShots(1, timeoutMs);
        EXPECT_EQ(names.size(), 1u);
        if (names.size() != 1) return {};
        EXPECT_EQ(names[0], name);
        return fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]);
    }

    // Rows of the picture that differ from the page; the blinking block may
    // show either of its states, each as a whole. A scroll bar's columns show
    // whatever the read of each row had there and are not compared.
    static std::string Differences(const fwtest::DecodedPng& png, int contentRows, PageKind kind = PageKind::Plain) {
        int bad = 0, firstBad = -1;
        const int footerStart = ScrollPage::kHeader + contentRows;
        for (int y = 0; y < static_cast<int>(png.height); ++y) {
            const int pageY = y < footerStart ? y : ScrollPage::kHeader + ScrollPage::kRows + (y - footerStart);
            bool rowBad = false;
            for (int x = 0; x < static_cast<int>(png.width) && !rowBad; ++x) {
                if (ScrollPage::InScrollBar(x, kind)) continue;
                const uint8_t* px = png.bgra.data() + (size_t(y) * png.width + size_t(x)) * 4;
                const uint32_t got = (uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0];
                const bool ok = got == ScrollPage::StitchedColor(x, pageY, false, kind) ||
                                (ScrollPage::InBlink(x, pageY) && got == ScrollPage::StitchedColor(x, pageY, true, kind));
                rowBad = !ok || px[3] != 255;
            }
            if (rowBad) {
                ++bad;
                if (firstBad < 0) firstBad = y;
            }
        }
        return bad == 0 ? "" : std::to_string(bad) + " rows differ, the first is " + std::to_string(firstBad);
    }

    void ExpectWholePage(const fwtest::DecodedPng& png, PageKind kind = PageKind::Plain) {
        ASSERT_EQ(png.hr, S_OK);
        EXPECT_EQ(png.width, UINT(ScrollPage::kWidth));
        ASSERT_EQ(png.height, UINT(ScrollPage::kStitchedHeight));
        EXPECT_EQ(Differences(png, ScrollPage::kRows, kind), "");
    }

    std::unique_ptr<fwtest::Process> page_;
    HWND pageWindow_ = nullptr;
};

TEST_F(ScrollCaptureE2E, EveryWayOfStartingSavesTheWholePageExactly) {
    struct Case {
        const char* name;
        std::function<void(FernwickInstance&)> start;
    };
    const Case cases[] = {
        {"command 1040, then Enter",
         [](FernwickInstance& app) {
             ASSERT_TRUE(SelectPage(app, 1040));
             fwtest::PressKeys({VK_RETURN});
         }},
        {"L in a region selection",
         [](FernwickInstance& app) {
             ASSERT_TRUE(SelectPage(app, 1000));
             fwtest::PressKeys({'L'});
         }},
        {"the toolbar's 滚动 button",
         [](FernwickInstance& app) {
             ASSERT_TRUE(SelectPage(app, 1000));
             // Ten buttons of 72 pixels, right-aligned 10 pixels below the selection.
             const int x = kRight - 72 + 30, y = kBottom + 10 + 16;
             fwtest::MoveMouse(x, y);
             fwtest::LeftDown();
             fwtest::LeftUp();
         }},
        {"the scrolling capture's hotkey, then Enter",
         [](FernwickInstance& app) {
             PressHotkeyInFront();
             ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));
             fwtest::DragOnOverlay(kLeft, kTop, kRight, kBottom);
             fwtest::PressKeys({VK_RETURN});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ShowPage());
        FernwickInstance app;
        fw::Config config;
        config.Hotkeys[6] = {'L', MOD_CONTROL | MOD_SHIFT};
        ASSERT_TRUE(Start(app, config));
        c.start(app);
        const auto png = OnlyShot(app, L"scroll_400x3070.png");
        ExpectWholePage(png);
        EXPECT_FALSE(StatusWindow(app, 0));
        page_.reset();
    }
}

// Pages that used to stop the capture early or leave rows twice or stale:
// each gives the whole page, every row once, and one balloon that names the
// end together with the file. The time per window of content is printed.
TEST_F(ScrollCaptureE2E, HardPagesGiveTheWholePageEveryRowOnce) {
    struct Case {
        const wchar_t* option;
        PageKind kind;
    };
    const Case cases[] = {
        {L"scrollbar", PageKind::ScrollBar},
        {L"repeat", PageKind::RepeatingStart},
        {L"blank", PageKind::TallBlank},
        {L"late", PageKind::LatePainter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page kind " << static_cast<int>(c.kind));
        ASSERT_TRUE(ShowPage(std::wstring(c.option)));
        FernwickInstance app;
        ASSERT_TRUE(Start(app));
        ASSERT_TRUE(SelectPage(app, 1040));
        const auto started = std::chrono::steady_clock::now();
        fwtest::PressKeys({VK_RETURN});
        const auto png = OnlyShot(app, L"scroll_400x3070.png", 120000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ExpectWholePage(png, c.kind);
        EXPECT_TRUE(fwtest::WaitForBalloon(L"滚动截图：已到达内容末尾，共 3070 像素。\n已保存：" + app.ShotsFolder() +
                                           L"\\scroll_400x3070.png"));
        std::printf("[ scroll   ] page kind %d: %.1f s, %.2f s per window of content\n", static_cast<int>(c.kind),
                    seconds, seconds * ScrollPage::kBand / ScrollPage::kRows);
        page_.reset();
    }
}

TEST_F(ScrollCaptureE2E, EscAndCancelSaveNothingAndEndTheTask) {
    for (const bool useEsc : {true, false}) {
        SCOPED_TRACE(useEsc ? "Esc" : "取消");
        FernwickInstance app;
        HWND status = BeginScrolling(app);
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(fwtest::WaitFor([&] { return StitchedRows(status) > ScrollPage::kHeight; }));
        if (useEsc) {
            fwtest::PressKeys({VK_ESCAPE});
        } else {
            ClickStatusButton(status, 2);
        }
        EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindow(status); }));
        EXPECT_TRUE(app.WaitForShots(1, 1500).empty());
        // The task is over: a new capture is accepted.
        PostMessageW(app.host(), WM_COMMAND, 1002, 0);
        EXPECT_EQ(app.WaitForShots(1).size(), 1u);
        page_.reset();
    }
}

TEST_F(ScrollCaptureE2E, AnnotateOpensTheEditorWithWhatWasStitched) {
    FernwickInstance app;
    HWND status = BeginScrolling(app);
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(fwtest::WaitFor([&] { return StitchedRows(status) > 2 * ScrollPage::kHeight; }, 30000));
    ClickStatusButton(status, 1);
    fwtest::EditorWindowView editor(app.id(), ScrollPage::kWidth, 0);
    ASSERT_TRUE(editor.Exists());
    wchar_t title[256] = {};
    GetWindowTextW(editor.window(), title, 256);
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L"*.png").empty());
    editor.Click(fw::EditorSaveId);
    const auto names = app.WaitForShots(1);
    ASSERT_EQ(names.size(), 1u);
    const auto png = fwtest::ReadPngWithWic(app.ShotsFolder() + L"\\" + names[0]);
    ASSERT_EQ(png.hr, S_OK);
    EXPECT_EQ(names[0], L"scroll_400x" + std::to_wstring(png.height) + L".png");
    ASSERT_GT(png.height, UINT(2 * ScrollPage::kHeight));
    ASSERT_LT(png.height, UINT(ScrollPage::kStitchedHeight));
    // The editor's title says once how the capture ended and what it kept.
    EXPECT_EQ(std::wstring(title), std::wstring(fw::kEditorTitle) + L" · 滚动截图：已手动结束，共 " +
                                       std::to_wstring(png.height) + L" 像素。");
    // What it holds is the top of the page, its header, and its footer.
    EXPECT_EQ(Differences(png, static_cast<int>(png.height) - ScrollPage::kHeader - ScrollPage::kFooter), "");
}

TEST_F(ScrollCaptureE2E, AWindowThatDoesNotScrollGivesTheAreaOnce) {
    ASSERT_TRUE(ShowPage(true));
    FernwickInstance app;
    ASSERT_TRUE(Start(app));
    ASSERT_TRUE(SelectPage(app, 1040));
    fwtest::PressKeys({VK_RETURN});
    const auto png = OnlyShot(app, L"scroll_400x300.png");
    ASSERT_EQ(png.hr, S_OK);
    ASSERT_EQ(png.height, UINT(ScrollPage::kHeight));
    size_t wrong = 0;
    for (int y = 0; y < ScrollPage::kHeight; ++y) {
        for (int x = 0; x < ScrollPage::kWidth; ++x) {
            const uint8_t* px = png.bgra.data() + (size_t(y) * png.width + size_t(x)) * 4;
            const uint32_t got = (uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0];
            const bool blink = ScrollPage::InBlink(x, y);
            if (got != ScrollPage::ViewColor(0, x, y, false) && !(blink && got == ScrollPage::ViewColor(0, x, y, true))) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
    // A scrolling capture leaves the last region as it was: here, none.
    std::wstring question;
    ASSERT_TRUE(fwtest::WaitFor(
        [&] {
            PostMessageW(app.host(), WM_COMMAND, 1003, 0);
            question = fwtest::TakeMessageBox(app.id(), IDNO, 1500);
            return !question.empty();
        },
        15000, 0));
    EXPECT_EQ(question, L"上次区域不可用。现在重新框选截图？");
}

TEST_F(ScrollCaptureE2E, TheSettingsRowSavesAndRegistersTheHotkey) {
    ASSERT_TRUE(ShowPage());
    FernwickInstance app;
    ASSERT_TRUE(Start(app));
    PostMessageW(app.host(), WM_COMMAND, 1009, 0);
    HWND settings = fwtest::WaitForSettingsWindow(app.id());
    ASSERT_NE(settings, nullptr);
    fwtest::SetHotkeyControl(settings, 116, MAKEWORD('L', HOTKEYF_CONTROL | HOTKEYF_SHIFT));
    fwtest::ClickControl(settings, IDOK);
    ASSERT_TRUE(fwtest::WaitFor([&] {
        return fwtest::ControlText(settings, 137) == L"热键状态：已注册 4 / 8 个动作（未绑定的动作可用托盘菜单）。";
    }));
    fw::Config saved;
    ASSERT_TRUE(fwtest::WaitFor([&] {
        saved = fw::ReadConfigFile(app.PathIn(L"Fernwick.ini"));
        return saved.Hotkeys[6] == fw::HotkeyBinding{'L', MOD_CONTROL | MOD_SHIFT};
    }));
    fwtest::ClickControl(settings, IDCANCEL);
    ASSERT_TRUE(fwtest::WaitFor([&] { return !IsWindowVisible(settings); }));
    PressHotkeyInFront();
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));
    fwtest::DragOnOverlay(kLeft, kTop, kRight, kBottom);
    fwtest::PressKeys({VK_RETURN});
    ExpectWholePage(OnlyShot(app, L"scroll_400x3070.png"));
}

}  // namespace
