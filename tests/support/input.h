#pragma once
// Real input through SendInput, as a user's mouse and keyboard would give it.
#include <windows.h>

#include <initializer_list>
#include <string>

namespace fwtest {

// Moves the pointer to a virtual-screen position.
void MoveMouse(int x, int y);
void LeftDown();
void LeftUp();
void RightClick();
// Moves the pointer to p and clicks the left button there.
void ClickAt(POINT p);
// One wheel notch (delta 120 away from the user, -120 towards), with Ctrl
// held around it when ctrl is set.
void Wheel(int delta, bool ctrl = false);
// One key pressed, or let go, alone: for keys held across other input.
void KeyDown(WORD key);
void KeyUp(WORD key);
// Presses the keys in order and releases them in reverse order.
void PressKeys(std::initializer_list<WORD> keys);
// Types text as characters (KEYEVENTF_UNICODE), whatever the keyboard layout
// or input method: Chinese text arrives as typed through an input method.
void TypeText(const std::wstring& text);
// A key pressed at the X server (xdotool's key name, e.g. "BackSpace"), for
// keys whose synthesized Windows event Wine translates differently. It
// reaches the Wine window that has the X focus. False when xdotool could not
// be started or, where it can be waited for, did not end cleanly.
bool PressXKey(const wchar_t* keyName);
// Moves the X server's own pointer (xdotool mousemove). Wine takes the
// pointer's place from the next X event it gets (a window mapped or
// unmapped under it, for one), so a test that must keep the pointer where
// SendInput put it moves this one there too. False when xdotool could not
// be started; the caller waits for the effect.
bool MoveXPointer(int x, int y);
// A drag with the left button through a few intermediate points.
void Drag(int fromX, int fromY, int toX, int toY);

}  // namespace fwtest
