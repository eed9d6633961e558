/*
 * Checks that ParseStartMode picks the start mode from the first argument alone, matching case
 * exactly.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// A lone --self-test selects no mode, because it needs a folder after it; arguments beyond the
// folder are ignored. After --smoke-test a following --tray has no effect.
TEST(StartMode, OnlyTheFirstArgumentCountsAndExactly) {
    struct Case {
        std::vector<std::wstring> args;
        bool selfTest;
        bool tray;
        bool smoke;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{L"--tray"}, false, true, false},
        {{L"--TRAY"}, false, false, false},
        {{L"x", L"--tray"}, false, false, false},
        {{L"--smoke-test"}, false, false, true},
        {{L"--smoke-test", L"--tray"}, false, false, true},
        {{L"--self-test"}, false, false, false},
        {{L"--self-test", L"C:\\out"}, true, false, false},
        {{L"--self-test", L"C:\\out", L"extra"}, true, false, false},
        {{L"--Self-Test", L"C:\\out"}, false, false, false},
    };
    for (const Case& c : cases) {
        const fw::StartMode mode = fw::ParseStartMode(c.args);
        const std::wstring first = c.args.empty() ? L"(none)" : c.args[0];
        EXPECT_EQ(mode.selfTest, c.selfTest) << first.size();
        EXPECT_EQ(mode.tray, c.tray) << first.size();
        EXPECT_EQ(mode.smokeTest, c.smoke) << first.size();
    }
    // The folder arrives as one argument, so its space has to be kept.
    EXPECT_EQ(fw::ParseStartMode({L"--self-test", L"D:\\x y"}).selfTestFolder, L"D:\\x y");
}

}  // namespace
