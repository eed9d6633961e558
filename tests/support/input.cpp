/*
 * Turns each call into SendInput events, with short sleeps so that the receiving program can keep
 * up. Button events act wherever the pointer is, so clicks and drags first move it and wait until
 * the system reports the new position. A chord goes out as one batch, while typed text goes
 * character by character. Two functions take another way and start xdotool, which acts on the X
 * server.
 */
#include "input.h"

#include <string>
#include <vector>

namespace fwtest {
namespace {

void SendMouse(DWORD flags, int dx = 0, int dy = 0) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(INPUT));
    Sleep(15);  // let the target process the event before the next one
}

}  // namespace

void MoveMouse(int x, int y) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Absolute coordinates are 0..65535 across the virtual screen; round to
    // the centre of the wanted pixel.
    const int nx = static_cast<int>(((x - left) * 65536LL + 32768) / width);
    // The origin is subtracted because the virtual screen can start at negative coordinates. On a
    // 1920 pixel axis starting at 0, pixel 100 gives (6553600 + 32768) / 1920 = 3430, which scales
    // back to 100.49 and so lies inside pixel 100.
    const int ny = static_cast<int>(((y - top) * 65536LL + 32768) / height);
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, nx, ny);
    // A button event sent before the move has landed would use the old
    // position: wait until the system reports the new one.
    for (int i = 0; i < 100; ++i) {
        POINT p;
        // The wait lasts about a second at most (100 rounds of 10 ms); after that the function
        // returns wherever the pointer is.
        if (GetCursorPos(&p) && p.x == x && p.y == y) break;
        Sleep(10);
    }
}

void LeftDown() { SendMouse(MOUSEEVENTF_LEFTDOWN); }
void LeftUp() { SendMouse(MOUSEEVENTF_LEFTUP); }

void RightClick() {
    SendMouse(MOUSEEVENTF_RIGHTDOWN);
    SendMouse(MOUSEEVENTF_RIGHTUP);
}

void ClickAt(POINT p) {
    MoveMouse(p.x, p.y);
    LeftDown();
    LeftUp();
}

void Wheel(int delta, bool ctrl) {
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_CONTROL;
    if (ctrl) SendInput(1, &key, sizeof(INPUT));
    INPUT wheel = {};
    wheel.type = INPUT_MOUSE;
    // The field is unsigned but read as signed: -120 is passed as 0xFFFFFF88.
    wheel.mi.mouseData = static_cast<DWORD>(delta);
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    SendInput(1, &wheel, sizeof(INPUT));
    Sleep(15);
    // Ctrl is let go only after the wheel event and its pause, so the target still sees it held
    // while it handles the wheel.
    if (ctrl) {
        key.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &key, sizeof(INPUT));
        Sleep(15);
    }
}

namespace {

void SendKey(WORD key, DWORD flags) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = flags;
    SendInput(1, &in, sizeof(INPUT));
    Sleep(15);
}

}  // namespace

void KeyDown(WORD key) { SendKey(key, 0); }
void KeyUp(WORD key) { SendKey(key, KEYEVENTF_KEYUP); }

void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        inputs.push_back(in);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        // The iterator steps back before it is read, since end() itself holds no key. For {Ctrl,
        // S} the batch is Ctrl down, S down, S up, Ctrl up.
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(15);
}

void TypeText(const std::wstring& text) {
    for (const wchar_t c : text) {
        INPUT in[2] = {};
        for (INPUT& event : in) {
            event.type = INPUT_KEYBOARD;
            // One UTF-16 unit goes into each down and up pair, so a character outside the basic
            // plane is sent as two pairs.
            event.ki.wScan = c;
            event.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        Sleep(15);
    }
}

void Drag(int fromX, int fromY, int toX, int toY) {
    MoveMouse(fromX, fromY);
    LeftDown();
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the fourth step land exactly on the target: from 0 to
        // 10 the stops are 2, 5, 7 and 10.
        MoveMouse(fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4);
    }
    LeftUp();
}

namespace {

// Wine runs a Unix program given by its path, but hands back no process to
// wait for; the caller waits for the effect instead.
bool RunXdotool(std::wstring command) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the function's own copy of the
    // string.
    if (!CreateProcessW(L"Z:\\usr\\bin\\xdotool", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    if (!process.hProcess) return true;
    const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
    // The code starts as a failure, so a program still running after 10 seconds gives false.
    DWORD code = 1;
    if (ended) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended && code == 0;
}

}  // namespace

bool PressXKey(const wchar_t* keyName) { return RunXdotool(L"xdotool key " + std::wstring(keyName)); }

bool MoveXPointer(int x, int y) {
    return RunXdotool(L"xdotool mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y));
}

}  // namespace fwtest
