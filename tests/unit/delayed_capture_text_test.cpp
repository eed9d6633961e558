// The countdown's words and what it ends in.
#include <gtest/gtest.h>

#include "app/delayed_capture.h"
#include "app/host_ids.h"

namespace {

TEST(Countdown, TextNamesTheSecondsAndHowToCancel) {
    struct Case {
        int remaining;
        bool esc;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {3, true, L"延时截图：3 秒，Esc 或取消结束。"},
        {10, true, L"延时截图：10 秒，Esc 或取消结束。"},
        {1, false, L"延时截图：1 秒，全局 Esc 不可用，请点击取消或关闭倒计时窗口。"},
    };
    // The flag tells whether Esc works during the countdown; without it the text says so and
    // points to the cancel button or closing the window.
    for (const Case& c : cases) EXPECT_EQ(fw::CountdownText(c.remaining, c.esc), c.expected);
}

TEST(Countdown, ModeChoosesTheCaptureAndUnknownModesTakeTheFullScreen) {
    // Each pair is a mode and its command. 7 and -1 lie on either side of the known modes 0 to 2.
    const int cases[][2] = {{0, fw::CommandRegion},     {1, fw::CommandCurrentWindow}, {2, fw::CommandFullScreen},
                            {7, fw::CommandFullScreen}, {-1, fw::CommandFullScreen}};
    for (const auto& c : cases) EXPECT_EQ(fw::CommandForDelayMode(c[0]), c[1]) << c[0];
}

}  // namespace
