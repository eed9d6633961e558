#pragma once
// The annotation editor of a running Fernwick, driven from outside with the
// real mouse and keyboard.
#include <windows.h>

#include <string>

namespace fwtest {

class EditorWindowView {
public:
    // Waits up to timeoutMs for the editor of process pid, which shows a
    // picture of imageWidth × imageHeight pixels.
    EditorWindowView(DWORD pid, int imageWidth, int imageHeight, int timeoutMs = 10000);

    HWND window() const { return window_; }
    bool Exists() const { return window_ && IsWindow(window_); }
    // The picture's rectangle on the screen.
    RECT ImageRectOnScreen() const;
    // A screen point that the editor maps to picture pixel (x, y) exactly.
    POINT ScreenPointOf(int x, int y) const;
    // A drag with the left button between two picture pixels.
    void DragImage(int x0, int y0, int x1, int y1) const;
    // A drag between two screen points.
    void DragScreen(POINT from, POINT to) const;
    // Drops a chooser open with the mouse and picks entry index by keyboard.
    bool Choose(int id, int index) const;
    int Selection(int id) const;
    // Clicks a control with the real mouse.
    void Click(int id) const;
    // The control of the editor's thread that has the keyboard focus.
    HWND Focus() const;
    // The edit control of text typed on the picture, null while none is open.
    HWND TextInPlace() const;
    // What it holds (read with WM_GETTEXT, which crosses processes).
    std::wstring TextInPlaceText() const;

private:
    HWND window_ = nullptr;
    int imageWidth_;
    int imageHeight_;
};

// The message box a process shows with exactly text, or null after timeoutMs.
HWND FindMessageBox(DWORD pid, const std::wstring& text, int timeoutMs = 10000);

}  // namespace fwtest
