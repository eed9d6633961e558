#pragma once
// Balloons of the notification area as the shell shows them: a tooltip
// window of the shell's process whose text can be asked for.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace fwtest {

// Waits until a balloon with exactly this text is on the screen; a failure
// names the balloons that were shown instead.
testing::AssertionResult WaitForBalloon(const std::wstring& text, int timeoutMs = 10000);
// The screen rectangle of the balloon showing this text, empty when none does.
RECT ShownBalloonRect(const std::wstring& text);

}  // namespace fwtest
