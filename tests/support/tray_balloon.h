#pragma once
// Balloons of the notification area as the shell shows them: a tooltip
// window of the shell's process whose text can be asked for.
#include <gtest/gtest.h>

#include <string>

namespace fwtest {

// Waits until a balloon with exactly this text is on the screen; a failure
// names the balloons that were shown instead.
testing::AssertionResult WaitForBalloon(const std::wstring& text, int timeoutMs = 10000);

}  // namespace fwtest
