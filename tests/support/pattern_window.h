#pragma once
// A borderless topmost window showing a known pattern, for tests that read
// the screen or pick windows. Header-only so that fw_test_helper.exe can show
// the same pattern from a second process.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace fwtest {

// The colour (0x00RRGGBB) at (x, y) of the pattern, relative to the window's
// top-left corner: every channel runs through all 256 values and no two
// channels move together, so swapped or shifted channels and rows show.
inline uint32_t PatternColor(int x, int y) {
    const uint32_t blue = uint32_t(x) & 0xFF;
    const uint32_t green = uint32_t(y * 3) & 0xFF;
    const uint32_t red = uint32_t(x + 5 * y) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

class PatternWindow {
public:
    // Topmost unless told otherwise: a window that is not stays below the
    // program's topmost windows even when it is activated.
    PatternWindow(int x, int y, int width, int height, const wchar_t* title = L"Fernwick test pattern",
                  bool quitOnDestroy = false, bool topmost = true)
        : left_(x), top_(y), width_(width), height_(height), quitOnDestroy_(quitOnDestroy),
          pixels_(size_t(width) * size_t(height)) {
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) pixels_[size_t(row) * width + column] = PatternColor(column, row);
        }
        RegisterOnce();
        window_ = CreateWindowExW((topmost ? WS_EX_TOPMOST : 0) | WS_EX_TOOLWINDOW, kClassName, title, WS_POPUP, x, y, width, height,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
        if (window_) {
            ShowWindow(window_, SW_SHOWNOACTIVATE);
            UpdateWindow(window_);
            WaitUntilOnScreen();
        }
    }
    ~PatternWindow() {
        if (window_) DestroyWindow(window_);
    }
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;

    static constexpr const wchar_t* kClassName = L"FernwickTestPattern";

    HWND hwnd() const { return window_; }
    RECT rect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    bool Covers(int screenX, int screenY) const {
        return screenX >= left_ && screenX < left_ + width_ && screenY >= top_ && screenY < top_ + height_;
    }
    // The opaque BGRA value (as 0xAARRGGBB) a capture must read at a screen
    // position the window covers.
    uint32_t ExpectedAt(int screenX, int screenY) const {
        return 0xFF000000u | PatternColor(screenX - left_, screenY - top_);
    }

private:
    // Wine hands painted pixels to the X server later, while the thread waits
    // for messages; a capture before that reads what was below. Pumps until
    // the screen shows the pattern (or five seconds pass: a test that
    // covers part of the window on purpose goes on regardless).
    void WaitUntilOnScreen() {
        const POINT probes[] = {{left_ + width_ / 2, top_ + height_ / 2}, {left_ + 1, top_ + 1},
                                {left_ + width_ - 2, top_ + height_ - 2}};
        const ULONGLONG end = GetTickCount64() + 5000;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            HDC screen = GetDC(nullptr);
            bool shown = true;
            for (const POINT& p : probes) {
                const uint32_t c = PatternColor(p.x - left_, p.y - top_);
                shown = shown && GetPixel(screen, p.x, p.y) == RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            }
            ReleaseDC(nullptr, screen);
            if (shown || GetTickCount64() >= end) return;
            Sleep(5);
        }
    }

    static void RegisterOnce() {
        static const bool registered = [] {
            WNDCLASSEXW cls = {};
            cls.cbSize = sizeof(cls);
            cls.lpfnWndProc = &Proc;
            cls.hInstance = GetModuleHandleW(nullptr);
            cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            cls.lpszClassName = kClassName;
            return RegisterClassExW(&cls) != 0;
        }();
        (void)registered;
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<PatternWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            if (self) {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(window, &paint);
                BITMAPINFO info = {};
                info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                info.bmiHeader.biWidth = self->width_;
                info.bmiHeader.biHeight = -self->height_;
                info.bmiHeader.biPlanes = 1;
                info.bmiHeader.biBitCount = 32;
                info.bmiHeader.biCompression = BI_RGB;
                SetDIBitsToDevice(dc, 0, 0, self->width_, self->height_, 0, 0, 0, self->height_,
                                  self->pixels_.data(), &info, DIB_RGB_COLORS);
                EndPaint(window, &paint);
                return 0;
            }
            break;
        case WM_DESTROY:
            if (self) {
                self->window_ = nullptr;
                if (self->quitOnDestroy_) PostQuitMessage(0);
            }
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    int left_;
    int top_;
    int width_;
    int height_;
    bool quitOnDestroy_;
    std::vector<uint32_t> pixels_;
    HWND window_ = nullptr;
};

}  // namespace fwtest
