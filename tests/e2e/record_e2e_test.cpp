// GIF recordings in the real program: a window of another process that shows
// solid red, green and blue for one second each, recorded and decoded again.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/host_ids.h"
#include "capture/display_snapshot.h"
#include "com_test.h"
#include "config/config_writer.h"
#include "fernwick_process.h"
#include "hotkey_holder.h"
#include "input.h"
#include "overlay/overlay_layout.h"
#include "overlay_driving.h"
#include "pattern_window.h"
#include "settings_driving.h"
#include "test_support.h"
#include "wic_gif_reader.h"

namespace {

using fwtest::FernwickInstance;

// Drives the running program with real keys, drags and posted commands while a helper process
// shows a window of plain colours, then checks the GIF it wrote. The helper window has to be up
// before a recording begins, because the drag selects exactly its rectangle. The control window's
// status line tells a test how many frames exist, and the shots folder tells it when the file is
// there. Decoded pictures are folded into runs of one colour before they are compared. The
// rectangle also fixes the expected file name: 500 - 300 by 350 - 200 gives 200x150.
constexpr int kLeft = 300, kTop = 200, kRight = 500, kBottom = 350;
// Written as 0xRRGGBB, the order in which ColourRuns puts the bytes of a pixel together. Grey is
// what the helper window shows until it is told to start.
constexpr uint32_t kGrey = 0x808080, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Neighbouring pictures of one colour, with their delays added up in hundredths of a second, the
// unit of a GIF delay.
struct ColourRun {
    uint32_t colour;
    int hundredths;
};

// The colour every pixel of each shown picture has (or 1 when they differ),
// joined into runs with the time each run was shown.
std::vector<ColourRun> ColourRuns(const fwtest::DecodedGif& gif) {
    std::vector<ColourRun> runs;
    // Works on composed pictures, since a GIF image may cover only part of the canvas. Picture i
    // takes its delay from gif.images[i], so both lists must run in step.
    const auto frames = fwtest::ComposeGifFrames(gif);
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::vector<uint8_t>& f = frames[i];
        // The first pixel is the reference for the whole picture. Bytes lie blue, green, red, and
        // the fourth is ignored; the picture must hold at least one pixel.
        uint32_t colour = uint32_t(f[2]) << 16 | uint32_t(f[1]) << 8 | f[0];
        for (size_t p = 0; p < f.size(); p += 4) {
            // Once set to 1 the colour stays 1, because a later pixel either equals 1 or sets it
            // again. No expected colour has that value, so a mixed picture shows up as a run of
            // its own.
            if ((uint32_t(f[p + 2]) << 16 | uint32_t(f[p + 1]) << 8 | f[p]) != colour) colour = 1;
        }
        // Three red pictures of 7, 7 and 6 hundredths end as one run of 20, however the recorder
        // split the time.
        if (!runs.empty() && runs.back().colour == colour) {
            runs.back().hundredths += gif.images[i].delay;
        } else {
            runs.push_back({colour, gif.images[i].delay});
        }
    }
    return runs;
}

std::string Describe(const std::vector<ColourRun>& runs) {
    std::string text;
    // The longest item needs 27 characters: 8 hex digits, 5 for " for ", 11 for the number, 2 for
    // the ending and the terminator.
    char item[40];
    for (const ColourRun& r : runs) {
        std::snprintf(item, sizeof(item), "%06X for %d; ", r.colour, r.hundredths);
        text += item;
    }
    return text;
}

class RecordE2E : public fwtest::ComTest {
protected:
    bool ShowColours() {
        // The helper takes left, top, width and height, hence the subtractions. On a second call
        // the new process starts before the old Process object is destroyed.
        helper_ = std::make_unique<fwtest::Process>(
            fwtest::EnvVar(L"FW_HELPER"), L"colour_cycle " + std::to_wstring(kLeft) + L" " + std::to_wstring(kTop) +
                                              L" " + std::to_wstring(kRight - kLeft) + L" " +
                                              std::to_wstring(kBottom - kTop));
        // The search is tied to the new helper's process id, so a colour window left from an
        // earlier round cannot be taken for it.
        colours_ = fwtest::FindTopWindow(L"FernwickTestColourCycle", nullptr, helper_->id());
        return colours_ != nullptr;
    }

    bool Start(FernwickInstance& app, fw::Config config = fw::Config()) {
        // Overwrites the caller's pattern in a copy. With no time in the name, the tests can
        // compare the file name literally.
        config.Pattern = L"{mode}_{w}x{h}";
        return app.StartWith(config);
    }

    // Command 1041, the colour window selected, Enter: the control window, or null.
    static HWND BeginRecording(FernwickInstance& app) {
        PostMessageW(app.host(), WM_COMMAND, 1041, 0);
        // The drag must wait for this: input sent earlier would go to whatever window lies there.
        if (!fwtest::WaitForOverlayInput(app.id())) return nullptr;
        fwtest::DragOnOverlay(kLeft, kTop, kRight, kBottom);
        fwtest::PressKeys({VK_RETURN});
        return fwtest::FindTopWindow(L"FernwickRecordControl", nullptr, app.id());
    }

    static std::wstring Text(HWND window) {
        wchar_t text[160] = {};
        // A window that is gone gives an empty text, which Frames turns into 0; a longer text is
        // cut at 159 characters.
        GetWindowTextW(window, text, 160);
        return text;
    }

    // Frames written so far, from the control window's status line.
    static int Frames(HWND control) {
        const std::wstring t = Text(control);
        const size_t dot = t.find(L" · ");
        // The separator is three characters long, so in "00:01 · 12" it is found at 5 and the
        // number is read from 8. Without a separator the count is 0 and a waiting test simply
        // polls on.
        return dot == std::wstring::npos ? 0 : std::stoi(t.substr(dot + 3));
    }

    static std::vector<std::wstring> Gifs(const FernwickInstance& app) {
        return fwtest::ListFiles(app.ShotsFolder(), L"*.gif");
    }

    std::unique_ptr<fwtest::Process> helper_;
    // The handle belongs to the helper process; the tests only read its title and post to it.
    HWND colours_ = nullptr;
};

TEST_F(RecordE2E, ThreeColoursAreRecordedExactlyInOrderForOneSecondEach) {
    FernwickInstance app;
    ASSERT_TRUE(ShowColours());
    ASSERT_TRUE(Start(app));
    HWND control = BeginRecording(app);
    ASSERT_NE(control, nullptr);
    // Three frames before the colours start make sure that the file begins with a grey run;
    // otherwise red could come first and the run count below would be 3.
    EXPECT_TRUE(fwtest::WaitFor([&] { return Frames(control) >= 3; }));
    fwtest::SaveScreenshotIfAsked(L"record-control-and-frame");
    // Starts the colour cycle. The window's title then names the colour on show, which is how the
    // next wait recognises the last one.
    PostMessageW(colours_, WM_APP, 0, 0);
    EXPECT_TRUE(fwtest::WaitFor([&] { return Text(colours_) == L"blue"; }));
    const int framesAtBlue = Frames(control);
    // The title can turn to blue before a frame of it has been read, so five more frames are
    // awaited before the stop.
    EXPECT_TRUE(fwtest::WaitFor([&] { return Frames(control) >= framesAtBlue + 5; }));
    PostMessageW(app.host(), WM_COMMAND, 1041, 0);  // the same command stops and saves

    std::vector<std::wstring> names;
    // The list is stored by the condition itself, so the names checked below are those that ended
    // the wait.
    ASSERT_TRUE(fwtest::WaitFor([&] { return (names = Gifs(app)).size() == 1; }));
    EXPECT_EQ(names[0], L"gif_200x150.gif");
    EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindow(control); }));
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L".Fernwick-*").empty());
    const fwtest::DecodedGif gif = fwtest::ReadGifWithWic(fwtest::ReadFileBytes(app.ShotsFolder() + L"\\" + names[0]));
    ASSERT_EQ(gif.hr, S_OK);
    EXPECT_EQ(gif.width, kRight - kLeft);
    EXPECT_EQ(gif.height, kBottom - kTop);
    EXPECT_TRUE(gif.loopsForever);
    const std::vector<ColourRun> runs = ColourRuns(gif);
    // Exactly four runs also means that no picture mixed two colours, as that would add a run of
    // colour 1. The indexing below relies on this count.
    ASSERT_EQ(runs.size(), 4u) << Describe(runs);
    EXPECT_EQ(runs[0].colour, kGrey) << Describe(runs);
    EXPECT_EQ(runs[1].colour, kRed) << Describe(runs);
    EXPECT_EQ(runs[2].colour, kGreen) << Describe(runs);
    EXPECT_EQ(runs[3].colour, kBlue) << Describe(runs);
    // One frame period at 15 fps is 6.7 hundredths; a read lands up to one
    // period after each change.
    EXPECT_NEAR(runs[1].hundredths, 100, 7) << Describe(runs);
    // Start and end of a run can each be late by 0 to 6.7, so its length is off by less than 7
    // either way. Grey and blue are not timed, because their lengths depend on when the test
    // starts the cycle and stops.
    EXPECT_NEAR(runs[2].hundredths, 100, 7) << Describe(runs);
}

TEST_F(RecordE2E, GInARegionSelectionStartsAndGAgainStopsAndSaves) {
    FernwickInstance app;
    ASSERT_TRUE(ShowColours());
    ASSERT_TRUE(Start(app));
    // G must be free beforehand, or the 1409 further down would not show that the recording took
    // it.
    ASSERT_EQ(fwtest::HotkeyRegistrationError('G', 0), 0u);
    PostMessageW(app.host(), WM_COMMAND, 1000, 0);
    ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));
    fwtest::DragOnOverlay(kLeft, kTop, kRight, kBottom);
    fwtest::PressKeys({'G'});
    HWND control = fwtest::FindTopWindow(L"FernwickRecordControl", nullptr, app.id());
    ASSERT_NE(control, nullptr);
    // 1409 is ERROR_HOTKEY_ALREADY_REGISTERED: another process holds the key.
    EXPECT_EQ(fwtest::HotkeyRegistrationError('G', 0), 1409u) << "G is held while recording";
    // The G that started it does not stop it: a press must come after.
    EXPECT_TRUE(fwtest::WaitFor([&] { return Frames(control) >= 3; }));
    EXPECT_TRUE(IsWindow(control));
    EXPECT_TRUE(Gifs(app).empty());

    fwtest::PressKeys({'G'});
    std::vector<std::wstring> names;
    ASSERT_TRUE(fwtest::WaitFor([&] { return (names = Gifs(app)).size() == 1; }));
    EXPECT_EQ(names[0], L"gif_200x150.gif");
    EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindow(control); }));
    EXPECT_EQ(fwtest::HotkeyRegistrationError('G', 0), 0u) << "G is given back";
    const fwtest::DecodedGif gif = fwtest::ReadGifWithWic(fwtest::ReadFileBytes(app.ShotsFolder() + L"\\" + names[0]));
    ASSERT_EQ(gif.hr, S_OK);
    EXPECT_FALSE(gif.images.empty());
}

// The tray menu's item and the selection's toolbar button 录制 start a
// recording as the command does, with real keys and clicks.
TEST_F(RecordE2E, TheTrayItemAndTheToolbarButtonStartARecording) {
    const auto fromTray = [](FernwickInstance& app) {
        // The low word carries the event and the high word the icon id, as the shell packs them
        // for notification icon version 4.
        PostMessageW(app.host(), fw::WM_TRAY_CALLBACK, 0, MAKELPARAM(WM_CONTEXTMENU, fw::kTrayIconId));
        // #32768 is the window class of popup menus.
        HWND menu = fwtest::FindTopWindow(L"#32768", nullptr, app.id(), 5000);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(fwtest::WaitFor([&] { return IsWindowVisible(menu) != FALSE; }));
        DWORD_PTR ignored = 0;
        // Returns once the menu's thread handles messages, so that the arrow keys do not arrive
        // before the menu can take them.
        SendMessageTimeoutW(menu, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
        for (int i = 0; i < 8; ++i) fwtest::PressKeys({VK_DOWN});  // 录制 GIF… is the eighth item
        fwtest::PressKeys({VK_RETURN});
        ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));
        fwtest::DragOnOverlay(kLeft, kTop, kRight, kBottom);
        fwtest::PressKeys({VK_RETURN});
    };
    const auto fromToolbar = [](FernwickInstance& app) {
        PostMessageW(app.host(), WM_COMMAND, 1000, 0);
        ASSERT_TRUE(fwtest::WaitForOverlayInput(app.id()));
        fwtest::DragOnOverlay(kLeft, kTop, kRight, kBottom);
        // The button's place is computed from the dragged rectangle and the current displays. The
        // eleventh button has ten before it, so a width of 40 would put the click at left + 400 +
        // 20.
        const fw::OverlayToolbar bar = fw::OverlayToolbarLayout(fw::PixelRect{kLeft, kTop, kRight, kBottom},
                                                                fw::TakeDisplaySnapshot(), false);
        // 录制 is the last of the eleven buttons.
        const int x = bar.rect.left + 10 * bar.buttonWidth + bar.buttonWidth / 2;
        const int y = (bar.rect.top + bar.rect.bottom) / 2;
        fwtest::ClickAt({x, y});
    };
    struct Case {
        const char* name;
        // Plain function pointers work because the lambdas capture nothing. A failed ASSERT leaves
        // only the lambda; the test itself then ends at the missing control window.
        void (*start)(FernwickInstance&);
    };
    for (const Case& c : {Case{"tray item", fromTray}, Case{"toolbar button", fromToolbar}}) {
        SCOPED_TRACE(c.name);
        // A new instance in each round: the wait for exactly one GIF needs a folder that is empty
        // at the start.
        FernwickInstance app;
        ASSERT_TRUE(ShowColours());
        ASSERT_TRUE(Start(app));
        c.start(app);
        HWND control = fwtest::FindTopWindow(L"FernwickRecordControl", nullptr, app.id());
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(fwtest::WaitFor([&] { return Frames(control) >= 3; }));
        PostMessageW(app.host(), WM_COMMAND, 1041, 0);
        std::vector<std::wstring> names;
        ASSERT_TRUE(fwtest::WaitFor([&] { return (names = Gifs(app)).size() == 1; }));
        EXPECT_EQ(names[0], L"gif_200x150.gif");
        EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindow(control); }));
    }
}

TEST_F(RecordE2E, EscWithinThreeSecondsSavesNothingAndAsksNothing) {
    FernwickInstance app;
    ASSERT_TRUE(ShowColours());
    ASSERT_TRUE(Start(app));
    HWND control = BeginRecording(app);
    ASSERT_NE(control, nullptr);
    // One second on the clock proves that a recording was running, and leaves time for Esc before
    // the third second.
    EXPECT_TRUE(fwtest::WaitFor([&] { return Text(control).find(L"00:01") != std::wstring::npos; }));
    fwtest::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindow(control); }));
    // #32770 is the class of dialogs and message boxes; half a second without one counts as no
    // question.
    EXPECT_EQ(fwtest::FindTopWindow(L"#32770", nullptr, app.id(), 500), nullptr);
    // No name filter here, so a leftover temporary file would fail the test too.
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder()).empty());
    EXPECT_EQ(fwtest::HotkeyRegistrationError('G', 0), 0u) << "a cancel gives G back";
    // The task is over: the command starts a new selection.
    PostMessageW(app.host(), WM_COMMAND, 1041, 0);
    EXPECT_TRUE(fwtest::WaitForOverlayInput(app.id()));
    fwtest::PressKeys({VK_ESCAPE});
}

TEST_F(RecordE2E, ReachingTheLongestDurationStopsAndSaves) {
    FernwickInstance app;
    ASSERT_TRUE(ShowColours());
    fw::Config config;
    config.RecordSeconds = 5;
    config.RecordFps = 10;
    ASSERT_TRUE(Start(app, config));
    HWND control = BeginRecording(app);
    ASSERT_NE(control, nullptr);
    std::vector<std::wstring> names;
    // The limit is 20 s because the file can appear only after the full 5 s of recording.
    ASSERT_TRUE(fwtest::WaitFor([&] { return (names = Gifs(app)).size() == 1; }, 20000));
    EXPECT_TRUE(fwtest::WaitFor([&] { return !IsWindow(control); }));
    EXPECT_EQ(fwtest::HotkeyRegistrationError('G', 0), 0u) << "stopping by itself gives G back";
    const fwtest::DecodedGif gif = fwtest::ReadGifWithWic(fwtest::ReadFileBytes(app.ShotsFolder() + L"\\" + names[0]));
    ASSERT_EQ(gif.hr, S_OK);
    int total = 0;
    for (const auto& image : gif.images) total += image.delay;
    EXPECT_NEAR(total, 500, 10) << "5 s within one frame period at 10 fps";
}

TEST_F(RecordE2E, TheSettingsRowAndHotkeyAreSavedAndTheHotkeyStartsARecording) {
    FernwickInstance app;
    fw::Config config;
    config.StartupTray = false;  // the settings window opens at the start
    config.Folder = app.ShotsFolder();
    ASSERT_TRUE(app.StartWith(config));
    HWND settings = fwtest::WaitForSettingsWindow(app.id());
    ASSERT_NE(settings, nullptr);
    // Index 1 of the list is 15 fps and index 3, chosen below, is saved as 30.
    EXPECT_EQ(SendDlgItemMessageW(settings, 138, CB_GETCURSEL, 0, 0), 1);  // 15 fps
    EXPECT_EQ(fwtest::ControlText(settings, 139), L"60");
    SendDlgItemMessageW(settings, 138, CB_SETCURSEL, 3, 0);
    SetDlgItemTextW(settings, 139, L"9");
    // The control and the config number the modifiers differently: Ctrl+Shift is 2 + 1 = 3 as
    // HOTKEYF flags but 2 + 4 = 6 as MOD flags. The expected config below therefore uses the MOD
    // names.
    fwtest::SetHotkeyControl(settings, 117, MAKEWORD(VK_F7, HOTKEYF_CONTROL | HOTKEYF_SHIFT));
    fwtest::ClickControl(settings, IDOK);

    fw::Config expected = config;
    expected.RecordFps = 30;
    expected.RecordSeconds = 9;
    expected.Hotkeys[7] = {VK_F7, MOD_CONTROL | MOD_SHIFT};
    const std::wstring text = fw::ConfigFileText(expected);
    const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    // The whole file is compared byte for byte, so a save that changed some other setting fails as
    // well. Until the new text is there the wait just reads again.
    EXPECT_TRUE(fwtest::WaitFor([&] { return fwtest::ReadFileBytes(app.PathIn(L"Fernwick.ini")) == bytes; }));
    EXPECT_EQ(fwtest::HotkeyRegistrationError(VK_F7, MOD_CONTROL | MOD_SHIFT), 1409u);

    // The hotkey opens the selection of a recording.
    ShowWindow(settings, SW_HIDE);
    // With the focus in a window of this process, the keys can reach the program only as a
    // registered hotkey.
    const fwtest::PatternWindow focus(10, 10, 40, 40);
    SetForegroundWindow(focus.hwnd());
    fwtest::WaitFor([&] { return GetForegroundWindow() == focus.hwnd(); });
    fwtest::PressKeys({VK_CONTROL, VK_SHIFT, VK_F7});
    EXPECT_TRUE(fwtest::WaitForOverlayInput(app.id()));
    fwtest::PressKeys({VK_ESCAPE});
}

}  // namespace
