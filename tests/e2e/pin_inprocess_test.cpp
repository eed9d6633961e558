// Pins made in this process, where their records can be read beside their
// real windows: sizes, zoom, opacity, limits, visibility and output.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <climits>
#include <optional>
#include <vector>

#include "app/app.h"
#include "app/host_ids.h"
#include "app/tray_menu.h"
#include "app/window_classes.h"
#include "clipboard_helpers.h"
#include "in_process_host.h"
#include "message_box_watcher.h"
#include "pattern_window.h"
#include "pin/pin_geometry.h"
#include "pin/pin_menu.h"
#include "pin/pin_window.h"
#include "pin/pin_window_proc.h"
#include "pin_driving.h"
#include "test_support.h"

namespace {

// Each pixel's colour depends only on its position, so copied pixels can be compared exactly. The
// top byte is forced to 0xFF, which makes the image opaque whatever PatternColor leaves there.
fw::ImagePtr PatternImage(int32_t width, int32_t height) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image->Row(y));
        for (int32_t x = 0; x < width; ++x) row[x] = 0xFF000000u | fwtest::PatternColor(x, y);
    }
    return image;
}

// A client rectangle starts at 0,0, so right and bottom are the width and height. If the call
// fails, the zeroed rectangle gives 0 x 0.
SIZE ClientSize(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// Gives 0 when the window has no layered alpha or the call fails, because flags then lacks
// LWA_ALPHA. A result of 0 therefore does not by itself mean a fully transparent window.
BYTE LayeredAlpha(HWND window) {
    BYTE alpha = 0;
    DWORD flags = 0;
    GetLayeredWindowAttributes(window, nullptr, &alpha, &flags);
    return (flags & LWA_ALPHA) ? alpha : 0;
}

// SendMessageW returns only after the window procedure has handled the message, so callers can
// read the new size or alpha at once, without waiting. The signed delta sits in the high word:
// -120 travels as 0xFF88. The low word holds the key flags.
void Wheel(HWND window, int delta, bool ctrl = false) {
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(ctrl ? MK_CONTROL : 0, static_cast<WORD>(static_cast<short>(delta))),
                 0);
}

// Every test gets its own App and host window. Tests change the App directly and then compare its
// records with the real windows.
class PinInProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(app_.host, nullptr); }
    // Runs before the members are destroyed, so pin and review windows go while app_ and the host
    // window still exist.
    void TearDown() override {
        fw::CloseAllPins(app_);
        if (app_.review) DestroyWindow(app_.review);
    }

    // Returns the new pin's window, or null unless creation reported success and the list grew by
    // exactly one. New records are added at the back, which is where the window is read from.
    HWND Pin(int32_t width, int32_t height) {
        const size_t before = app_.pins.list.size();
        if (!fw::CreatePin(app_, PatternImage(width, height)) || app_.pins.list.size() != before + 1) return nullptr;
        return app_.pins.list.back()->window;
    }

    fw::App app_;
    // Must stay below app_: members are built in order and destroyed in reverse, so the App
    // outlives the host that refers to it.
    fwtest::InProcessHost host_{app_, L"Fernwick pin test"};
};

RECT PrimaryWorkArea() {
    MONITORINFO info = {};
    // GetMonitorInfoW fails unless cbSize is set beforehand.
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

TEST_F(PinInProcess, NewPinIsAnOwnedTopmostLayeredToolWindowAtItsImageSize) {
    const HWND pin = Pin(400, 300);
    ASSERT_NE(pin, nullptr);
    wchar_t title[128] = {};
    GetWindowTextW(pin, title, 128);
    EXPECT_STREQ(title, L"Fernwick 贴图");
    const LONG_PTR ex = GetWindowLongPtrW(pin, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    const LONG_PTR style = GetWindowLongPtrW(pin, GWL_STYLE);
    // Compares all the bits, since WS_CAPTION is itself two bits and a plain non-zero test would
    // pass with a border alone.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), LONG_PTR(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));
    EXPECT_EQ(GetWindow(pin, GW_OWNER), app_.host);
    EXPECT_TRUE(IsWindowVisible(pin));
    EXPECT_EQ(ClientSize(pin).cx, 400);
    EXPECT_EQ(ClientSize(pin).cy, 300);
    EXPECT_EQ(LayeredAlpha(pin), 255);
    RECT frame = {};
    GetWindowRect(pin, &frame);
    const RECT work = PrimaryWorkArea();
    // The window frame, not the client area, starts 20 pixels in from the work area's corner.
    EXPECT_EQ(frame.left, work.left + 20);
    EXPECT_EQ(frame.top, work.top + 20);

    const fw::PinWindow& record = *app_.pins.list.back();
    EXPECT_TRUE(record.visible);
    EXPECT_EQ(record.opacity, 255);
    // The window carries a pointer to its record, so a record must keep its address for as long as
    // its window lives.
    EXPECT_EQ(reinterpret_cast<fw::PinWindow*>(GetWindowLongPtrW(pin, GWLP_USERDATA)), &record);
    // A second pin starts at the same place.
    const HWND second = Pin(10, 10);
    RECT secondFrame = {};
    GetWindowRect(second, &secondFrame);
    EXPECT_EQ(secondFrame.left, frame.left);
    EXPECT_EQ(secondFrame.top, frame.top);
}

TEST_F(PinInProcess, FirstSizeFitsLargeImagesIntoTheWorkAreaAndKeepsSmallOnes) {
    const RECT work = PrimaryWorkArea();
    struct Case {
        int32_t width, height;
    };
    // Larger than the work area both ways, wider only, and small ones that a
    // captioned window would otherwise be widened beyond.
    const Case cases[] = {{3000, 2000}, {2500, 300}, {50, 20}, {1, 1}};
    // Four cases with a limit of three pins: without the CloseAllPins at the end of each round,
    // the last case would be refused.
    for (const Case& c : cases) {
        const HWND pin = Pin(c.width, c.height);
        ASSERT_NE(pin, nullptr);
        const SIZE client = ClientSize(pin);
        const SIZE expected = fw::PinFirstClientSize(c.width, c.height, work);
        EXPECT_EQ(client.cx, expected.cx) << c.width << "x" << c.height;
        EXPECT_EQ(client.cy, expected.cy) << c.width << "x" << c.height;
        // These bounds do not rely on PinFirstClientSize. In a 1920 x 1040 work area a client may
        // be at most 1880 x 940, and it is never larger than its image.
        EXPECT_LE(client.cx, std::min<LONG>(c.width, work.right - work.left - 40));
        EXPECT_LE(client.cy, std::min<LONG>(c.height, work.bottom - work.top - 100));
        fw::CloseAllPins(app_);
    }
    // The two small ones at exactly their own size.
    EXPECT_EQ(fw::PinFirstClientSize(50, 20, work).cx, 50);
    EXPECT_EQ(fw::PinFirstClientSize(50, 20, work).cy, 20);
}

TEST_F(PinInProcess, WheelZoomsTheWindowStepByStepBetweenTheLimits) {
    const HWND pin = Pin(400, 300);
    ASSERT_NE(pin, nullptr);
    std::vector<LONG> widths;
    for (int i = 0; i < 10; ++i) {
        Wheel(pin, WHEEL_DELTA);
        widths.push_back(ClientSize(pin).cx);
        // The height is worked out from the current width and the image's proportions, so rounding
        // errors do not build up: width 585 gives 438.75, rounded to 439.
        EXPECT_EQ(ClientSize(pin).cy, MulDiv(widths.back(), 300, 400));
    }
    // Each step multiplies the width by 11/10 and drops the fraction: 484 gives 532.4, so 532, and
    // 1032.9 ends as 1032.
    EXPECT_EQ(widths, (std::vector<LONG>{440, 484, 532, 585, 643, 707, 777, 854, 939, 1032}));
    RECT before = {}, after = {};
    GetWindowRect(pin, &before);
    for (int i = 0; i < 40; ++i) Wheel(pin, -WHEEL_DELTA);
    // The smallest width here is 32, and the height follows the 4:3 image: 32 * 300 / 400 = 24.
    EXPECT_EQ(ClientSize(pin).cx, 32);
    EXPECT_EQ(ClientSize(pin).cy, 24);
    GetWindowRect(pin, &after);
    EXPECT_EQ(after.left, before.left) << "zooming keeps the position";
    EXPECT_EQ(after.top, before.top);
    for (int i = 0; i < 60; ++i) Wheel(pin, WHEEL_DELTA);
    EXPECT_EQ(ClientSize(pin).cx, 4096);
    EXPECT_EQ(ClientSize(pin).cy, 3072);
    // A message worth two notches must not get past the upper limit either.
    Wheel(pin, 2 * WHEEL_DELTA);
    EXPECT_EQ(ClientSize(pin).cx, 4096);

    const HWND other = Pin(220, 110);
    ASSERT_NE(other, nullptr);
    Wheel(other, -WHEEL_DELTA);
    // Zooming out divides by 11/10 rather than taking off a tenth: 220 becomes 200, not 198. That
    // is why the next step in returns to 220.
    EXPECT_EQ(ClientSize(other).cx, 200);
    EXPECT_EQ(ClientSize(other).cy, 100);
    Wheel(other, WHEEL_DELTA);
    EXPECT_EQ(ClientSize(other).cx, 220) << "one step out and in again restores the width";
}

// A tall, narrow pin grows only while its window stays within the system's
// 16-bit coordinates: its picture never loses the image's aspect ratio.
TEST_F(PinInProcess, ATallPinStopsGrowingBeforeTheWindowCoordinateLimit) {
    const HWND pin = Pin(10, 600);
    ASSERT_NE(pin, nullptr);
    for (int i = 0; i < 45; ++i) Wheel(pin, WHEEL_DELTA);
    const SIZE client = ClientSize(pin);
    // Exact equality is possible because 600 is a whole multiple of 10, so each pixel of width
    // stands for 60 of height.
    EXPECT_EQ(client.cy, client.cx * 60) << client.cx << " x " << client.cy;
    RECT frame = {};
    GetWindowRect(pin, &frame);
    EXPECT_LE(frame.bottom - frame.top, 32767);
    // The next step would pass the limit: it was refused, not cut.
    const std::optional<SIZE> next = fw::PinZoomedClientSize(client.cx, true, 10, 600, INT32_MAX);
    ASSERT_TRUE(next.has_value());
    // Adds the caption and borders, taken as frame height minus client height, to the next picture
    // height. The check also proves that 45 steps were enough to reach the limit.
    EXPECT_GT(next->cy + (frame.bottom - frame.top - client.cy), 32767);
}

TEST_F(PinInProcess, CtrlWheelStepsTheLayeredAlpha) {
    const HWND pin = Pin(200, 100);
    ASSERT_NE(pin, nullptr);
    std::vector<int> down, up;
    for (int i = 0; i < 12; ++i) {
        Wheel(pin, -WHEEL_DELTA, true);
        down.push_back(LayeredAlpha(pin));
    }
    // Steps of 20 down from 255, held at 40: 55 - 20 would be 35, so the last two readings are
    // both 40.
    EXPECT_EQ(down, (std::vector<int>{235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 40, 40}));
    for (int i = 0; i < 12; ++i) {
        Wheel(pin, WHEEL_DELTA, true);
        up.push_back(LayeredAlpha(pin));
    }
    // The way up starts from 40 and so passes other values than the way down. 240 + 20 would be
    // 260 and is held at 255.
    EXPECT_EQ(up, (std::vector<int>{60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255, 255}));
    EXPECT_EQ(app_.pins.list.back()->opacity, 255);
    EXPECT_EQ(ClientSize(pin).cx, 200) << "Ctrl+wheel does not zoom";
}

TEST_F(PinInProcess, LimitsRefuseAFourthPinAndAThirdOverTheByteTotal) {
    const std::wstring limitText = L"最多保留 3 张贴图且合计不超过 64 MiB，请关闭旧贴图后重试。";
    for (int i = 0; i < 3; ++i) ASSERT_NE(Pin(20, 20), nullptr);
    {
        const fwtest::MessageBoxWatcher boxes;
        // One pixel is far below the byte limit, so only the count of pins can cause this refusal.
        EXPECT_FALSE(fw::CreatePin(app_, PatternImage(1, 1)));
        const auto seen = boxes.Seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, limitText);
        EXPECT_EQ(seen[0].owner, app_.host);
    }
    ASSERT_EQ(app_.pins.list.size(), 3u);
    for (const auto& pin : app_.pins.list) EXPECT_TRUE(IsWindow(pin->window));

    fw::CloseAllPins(app_);
    // 4096 x 2048 pixels at 4 bytes are 32 MiB. Two such pins make exactly 64 MiB and are
    // accepted, so the limit itself is still allowed.
    ASSERT_NE(Pin(4096, 2048), nullptr);  // 32 MiB each
    ASSERT_NE(Pin(2048, 4096), nullptr);
    {
        const fwtest::MessageBoxWatcher boxes;
        // Only two pins exist, so the count would permit a third; the 4 extra bytes go over the
        // total.
        EXPECT_FALSE(fw::CreatePin(app_, PatternImage(1, 1)));
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{limitText});
    }
    EXPECT_EQ(app_.pins.list.size(), 2u);
}

// Builds the menu afresh from the App's present state. A command that is not in the menu also
// counts as disabled.
bool TrayItemEnabled(const fw::App& app, int command) {
    for (const fw::TrayMenuItem& item : fw::TrayMenuItems(fw::TrayMenuStateOf(app))) {
        if (item.command == command) return item.enabled;
    }
    return false;
}

// Asks the real windows rather than the records' visible flags, in list order, which is the order
// of creation.
std::vector<bool> WindowsShown(const fw::App& app) {
    std::vector<bool> shown;
    for (const auto& pin : app.pins.list) shown.push_back(IsWindowVisible(pin->window) != FALSE);
    return shown;
}

TEST_F(PinInProcess, HiddenPinsStayHiddenThroughCapturesUntilShownFromTheTray) {
    EXPECT_FALSE(TrayItemEnabled(app_, fw::CommandTogglePins));
    EXPECT_FALSE(TrayItemEnabled(app_, fw::CommandCloseAllPins));
    const HWND first = Pin(30, 30);
    Pin(40, 40);
    Pin(50, 50);
    EXPECT_TRUE(TrayItemEnabled(app_, fw::CommandTogglePins));
    EXPECT_TRUE(TrayItemEnabled(app_, fw::CommandCloseAllPins));

    fw::RunPinMenuItem(app_, first, fw::PinMenuHide);
    EXPECT_EQ(WindowsShown(app_), (std::vector<bool>{false, true, true}));
    fw::HidePinsForCapture(app_);
    EXPECT_EQ(WindowsShown(app_), (std::vector<bool>{false, false, false}));
    fw::ShowPinsAfterCapture(app_);
    // The end of a capture brings back only the pins that were showing before it; the one hidden
    // from its menu stays hidden.
    EXPECT_EQ(WindowsShown(app_), (std::vector<bool>{false, true, true}));

    // One visible: all go; none visible: all come, the hidden one too.
    SendMessageW(app_.host, WM_COMMAND, fw::CommandTogglePins, 0);
    EXPECT_EQ(WindowsShown(app_), (std::vector<bool>{false, false, false}));
    SendMessageW(app_.host, WM_COMMAND, fw::CommandTogglePins, 0);
    EXPECT_EQ(WindowsShown(app_), (std::vector<bool>{true, true, true}));

    // During a capture the choice waits for its end.
    fw::HidePinsForCapture(app_);
    // Two toggles cancel out: the first chooses hidden for all, the second shown for all. No
    // window may appear until the capture ends.
    fw::ToggleAllPins(app_);
    fw::ToggleAllPins(app_);
    EXPECT_EQ(WindowsShown(app_), (std::vector<bool>{false, false, false}));
    fw::ShowPinsAfterCapture(app_);
    EXPECT_EQ(WindowsShown(app_), (std::vector<bool>{true, true, true}));

    // A pin made during a capture appears with the others afterwards.
    fw::HidePinsForCapture(app_);
    // Makes room first, since three pins are open and a fourth would be refused.
    fw::ClosePin(app_, app_.pins.list.back().get());
    const HWND late = Pin(60, 60);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(IsWindowVisible(late));
    fw::ShowPinsAfterCapture(app_);
    EXPECT_TRUE(IsWindowVisible(late));
}

TEST_F(PinInProcess, ClosingByMenuCloseBoxAndTrayDestroysTheWindows) {
    const HWND first = Pin(30, 30);
    const HWND second = Pin(40, 40);
    const HWND third = Pin(50, 50);
    fw::RunPinMenuItem(app_, second, fw::PinMenuClose);
    EXPECT_FALSE(IsWindow(second));
    ASSERT_EQ(app_.pins.list.size(), 2u);
    EXPECT_EQ(app_.pins.list[0]->window, first);
    EXPECT_EQ(app_.pins.list[1]->window, third);
    // The title bar's close box ends in this same message.
    SendMessageW(first, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(first));
    ASSERT_EQ(app_.pins.list.size(), 1u);
    // The handle is stale by now, so the choice has to be matched against the list before anything
    // is done with it.
    fw::RunPinMenuItem(app_, first, fw::PinMenuCopy);  // a closed pin's menu choice does nothing
    EXPECT_EQ(app_.taskState, fw::TaskState::Idle);
    fw::ClosePin(app_, nullptr);  // not in the list: nothing happens
    EXPECT_EQ(app_.pins.list.size(), 1u);
    SendMessageW(app_.host, WM_COMMAND, fw::CommandCloseAllPins, 0);
    EXPECT_FALSE(IsWindow(third));
    EXPECT_TRUE(app_.pins.list.empty());
    EXPECT_FALSE(TrayItemEnabled(app_, fw::CommandTogglePins));
}

TEST_F(PinInProcess, PinOutputIsRefusedWhileAnotherTaskRuns) {
    const HWND pin = Pin(64, 48);
    ASSERT_NE(pin, nullptr);
    // Each of these states means a task is under way, and a pin's copy or save must not replace
    // it.
    for (const fw::TaskState state : {fw::TaskState::Requested, fw::TaskState::Capturing, fw::TaskState::Result}) {
        fwtest::ClearClipboard();
        app_.taskState = state;
        // The number and the mode are markers: a request that wrongly started a task would change
        // them.
        app_.taskSequence = 7;
        app_.modeToken = L"region";
        for (const int item : {fw::PinMenuCopy, fw::PinMenuSaveAs}) {
            fw::RunPinMenuItem(app_, pin, item);
            EXPECT_EQ(app_.taskState, state);
            EXPECT_EQ(app_.taskSequence, 7u);
            EXPECT_EQ(app_.modeToken, L"region");
            EXPECT_FALSE(app_.resultImage);
            EXPECT_EQ(app_.review, nullptr);
            // The clipboard was emptied for this state, so a width of 0 shows that no picture was
            // put there.
            EXPECT_EQ(fwtest::ClipboardDibSize().cx, 0);
        }
    }
    app_.taskState = fw::TaskState::Idle;
    EXPECT_EQ(app_.pins.list.size(), 1u);
}

TEST_F(PinInProcess, CopyPutsTheOriginalPixelsOnTheClipboardAndLeavesThePinAndLastRegion) {
    fwtest::ClearClipboard();
    const HWND pin = Pin(120, 90);
    ASSERT_NE(pin, nullptr);
    // Zoom and opacity are changed first, so a copy taken from the window instead of the stored
    // image would differ in size.
    Wheel(pin, WHEEL_DELTA);
    Wheel(pin, -WHEEL_DELTA, true);
    const fw::FixedRegion remembered = [] {
        fw::FixedRegion region;
        region.valid = true;
        region.rect = {10, 20, 110, 220};
        return region;
    }();
    app_.lastRegion = remembered;
    app_.liveConfig.Pattern = L"{mode}";

    fw::RunPinMenuItem(app_, pin, fw::PinMenuCopy);
    const fw::ImagePtr copied = fwtest::ClipboardDibImage();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->width, 120);
    EXPECT_EQ(copied->height, 90);
    // Compares the whole buffers, alpha bytes included.
    EXPECT_EQ(copied->pixels, app_.pins.list.back()->image->pixels);
    EXPECT_EQ(app_.taskState, fw::TaskState::Idle) << "the copy ended its task";
    EXPECT_EQ(app_.taskSequence, 1u);
    EXPECT_EQ(app_.modeToken, L"pin");
    // The task works with the settings that were live when it started, here the pattern set just
    // before the copy.
    EXPECT_EQ(app_.taskConfig.Pattern, L"{mode}");
    EXPECT_EQ(app_.review, nullptr);
    // A pin's output is no region capture, so the region remembered for repeating must stay as it
    // was.
    EXPECT_TRUE(app_.lastRegion == remembered);
    // 120 * 11 / 10 = 132, the width after the single zoom step above.
    EXPECT_EQ(ClientSize(pin).cx, 132) << "the pin keeps its zoom";
    EXPECT_EQ(LayeredAlpha(pin), 235) << "and its opacity";
    EXPECT_TRUE(IsWindowVisible(pin));
}

}  // namespace
