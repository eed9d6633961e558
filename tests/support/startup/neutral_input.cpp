// Every test that drives the desktop starts from a keyboard and mouse at rest.
// A key or button left down by an earlier test (a release lost by the system,
// a test that stopped between press and release) would otherwise turn the
// next test's hotkeys and drags into other commands.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

struct HeldInput {
    WORD key;
    DWORD upFlag;  // a mouse button's release, 0 for a key
};

const HeldInput kInputs[] = {
    {VK_LSHIFT, 0},           {VK_RSHIFT, 0},          {VK_LCONTROL, 0},        {VK_RCONTROL, 0},
    {VK_LMENU, 0},            {VK_RMENU, 0},           {VK_LWIN, 0},            {VK_RWIN, 0},
    {VK_LBUTTON, MOUSEEVENTF_LEFTUP}, {VK_RBUTTON, MOUSEEVENTF_RIGHTUP}, {VK_MBUTTON, MOUSEEVENTF_MIDDLEUP},
};

class NeutralInput : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        std::vector<INPUT> releases;
        for (const HeldInput& held : kInputs) {
            if (!(GetAsyncKeyState(held.key) & 0x8000)) continue;
            INPUT in = {};
            if (held.upFlag) {
                in.type = INPUT_MOUSE;
                in.mi.dwFlags = held.upFlag;
            } else {
                in.type = INPUT_KEYBOARD;
                in.ki.wVk = held.key;
                in.ki.dwFlags = KEYEVENTF_KEYUP;
            }
            releases.push_back(in);
            std::printf("[ input  ] 0x%02X was still down before %s.%s; released\n", held.key, test.test_suite_name(),
                        test.name());
        }
        if (releases.empty()) return;
        SendInput(static_cast<UINT>(releases.size()), releases.data(), sizeof(INPUT));
        Sleep(30);
    }
};

const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new NeutralInput);
    return true;
}();

}  // namespace
