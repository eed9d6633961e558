// fw_test_helper.exe scroll_page X Y [still|scrollbar|repeat|blank|late]
// Shows the known tall page (tests/support/scroll_page.h) in a borderless
// window whose content scrolls a fixed number of rows per wheel notch, with
// a block that blinks; "still" makes a window that ignores the wheel, the
// others choose the page's kind. "late" moves the shown pixels at once, as a
// window that scrolls its own pixels does, and paints the rows that came
// into view a while later; rows not yet painted move along with the rest.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "helper_main.h"
#include "tests/support/scroll_page.h"

namespace {

using fwtest::PageKind;
using fwtest::ScrollPage;

constexpr UINT_PTR kBlinkTimer = 1, kPaintTimer = 2;

// State of the single window, shared by the window procedure and the drawing functions. `offset`
// stays within 0 and kLastOffset; `shown` is the frame that Paint copies out, so a change is
// visible only once it is rendered there and the window invalidated.
struct PageWindow {
    int offset = 0;
    bool blinkOn = false;
    bool still = false;
    PageKind kind = PageKind::Plain;
    // Wheel movement that has not yet made up a whole notch; it keeps its sign.
    int wheelRemainder = 0;
    bool paintPending = false;
    std::vector<uint32_t> shown = std::vector<uint32_t>(size_t(ScrollPage::kWidth) * ScrollPage::kHeight);
    // One flag per window row: true while its pixels are out of date and wait for the late paint.
    std::vector<bool> stale = std::vector<bool>(ScrollPage::kHeight, false);
};

PageWindow page;

// Uses the current offset and blink state, so both must be set before the call. The row counts as
// up to date afterwards.
void RenderRow(int y) {
    for (int x = 0; x < ScrollPage::kWidth; ++x) {
        page.shown[size_t(y) * ScrollPage::kWidth + size_t(x)] = ScrollPage::ViewColor(page.offset, x, y, page.blinkOn, page.kind);
    }
    page.stale[size_t(y)] = false;
}

void RenderAll() {
    for (int y = 0; y < ScrollPage::kHeight; ++y) RenderRow(y);
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = ScrollPage::kWidth;
    // A negative height marks the rows as top-down, matching `shown`, where row 0 is the top.
    info.bmiHeader.biHeight = -ScrollPage::kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    SetDIBitsToDevice(dc, 0, 0, ScrollPage::kWidth, ScrollPage::kHeight, 0, 0, 0, ScrollPage::kHeight,
                      page.shown.data(), &info, DIB_RGB_COLORS);
    EndPaint(window, &ps);
}

// The band's shown rows move up by `rows` (down when negative); the rows
// that come into view keep the old pixels and wait for the late paint.
void MoveShownRows(int rows) {
    const int top = ScrollPage::kHeader, bottom = ScrollPage::kHeight - ScrollPage::kFooter;
    const size_t w = ScrollPage::kWidth;
    // Moving up copies from the top down, so that each source row is read before it is
    // overwritten. The header and footer rows stay where they are.
    if (rows > 0) {
        for (int y = top; y < bottom; ++y) {
            if (y + rows < bottom) {
                std::memcpy(&page.shown[size_t(y) * w], &page.shown[size_t(y + rows) * w], w * 4);
                // The flag travels with the pixels, so a row still unpainted from an earlier
                // scroll is painted later at its new place.
                page.stale[size_t(y)] = page.stale[size_t(y + rows)];
            } else {
                page.stale[size_t(y)] = true;
            }
        }
    } else {
        // Moving down needs the opposite order: with rows = -3, row y takes row y - 3, which must
        // not have been overwritten yet.
        for (int y = bottom - 1; y >= top; --y) {
            if (y + rows >= top) {
                std::memcpy(&page.shown[size_t(y) * w], &page.shown[size_t(y + rows) * w], w * 4);
                page.stale[size_t(y)] = page.stale[size_t(y + rows)];
            } else {
                page.stale[size_t(y)] = true;
            }
        }
    }
}

void ScrollBy(HWND window, int rows) {
    // At either end of the page the clamped offset does not change, and nothing is redrawn.
    const int next = std::clamp(page.offset + rows, 0, ScrollPage::kLastOffset);
    if (next == page.offset) return;
    if (page.kind == PageKind::LatePainter) {
        // Passes the distance left after clamping, not `rows`, so that the pixels move exactly as
        // far as the offset.
        MoveShownRows(next - page.offset);
        page.offset = next;
        // A timer already running is not set again, since that would restart its delay and steady
        // scrolling could put off the paint. If SetTimer fails, the flag stays false and the next
        // scroll tries again.
        if (!page.paintPending) page.paintPending = SetTimer(window, kPaintTimer, ScrollPage::kLatePaintMs, nullptr) != 0;
    } else {
        page.offset = next;
        RenderAll();
    }
    InvalidateRect(window, nullptr, FALSE);
    // Paints before returning instead of waiting for the message queue to run empty, so the moved
    // pixels show at once.
    UpdateWindow(window);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: Paint(window); return 0;
        // Reports the background as erased, which avoids a flash before Paint covers the window.
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEWHEEL:
            if (!page.still) {
                // Deltas smaller than a notch add up. Three of -50 reach -150: with WHEEL_DELTA
                // 120 that is -1 notch, and -30 stays for the next message. The notch is negated
                // below because a negative delta scrolls down the page.
                page.wheelRemainder += GET_WHEEL_DELTA_WPARAM(wParam);
                const int notches = page.wheelRemainder / WHEEL_DELTA;
                page.wheelRemainder -= notches * WHEEL_DELTA;
                ScrollBy(window, -notches * ScrollPage::kRowsPerNotch);
            }
            return 0;
        case WM_KEYDOWN:
            if (!page.still && wParam == VK_NEXT) ScrollBy(window, ScrollPage::kBand / 2);
            if (!page.still && wParam == VK_PRIOR) ScrollBy(window, -ScrollPage::kBand / 2);
            return 0;
        case WM_TIMER: {
            if (wParam == kPaintTimer) {
                // Timers repeat until killed; this one is meant to fire once for each batch of
                // late rows.
                KillTimer(window, kPaintTimer);
                page.paintPending = false;
                for (int y = 0; y < ScrollPage::kHeight; ++y) {
                    // Rendered at the offset of this moment, so one paint settles all scrolls made
                    // since the timer was set.
                    if (page.stale[size_t(y)]) RenderRow(y);
                }
                InvalidateRect(window, nullptr, FALSE);
                return 0;
            }
            page.blinkOn = !page.blinkOn;
            // The block's top in window rows. It moves up as the page scrolls and may be negative:
            // a top of -10 makes the loop start at row 0 and skip the ten rows above the window.
            const int top = ScrollPage::kHeader + ScrollPage::kBlinkTop - page.offset;
            for (int y = std::max(top, 0); y < std::min(top + ScrollPage::kBlinkRows, int(ScrollPage::kHeight)); ++y) {
                // Rendering a stale row here would show it before its late paint is due.
                if (!page.stale[size_t(y)]) RenderRow(y);
            }
            RECT block = {ScrollPage::kBlinkLeft, top, ScrollPage::kBlinkRight, top + ScrollPage::kBlinkRows};
            InvalidateRect(window, &block, FALSE);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

int Run(const std::vector<std::wstring>& args) {
    if (args.size() < 2) return 64;
    const std::wstring option = args.size() > 2 ? args[2] : L"";
    // An absent or unknown option leaves the plain, scrolling page.
    page.still = option == L"still";
    if (option == L"scrollbar") page.kind = PageKind::ScrollBar;
    if (option == L"repeat") page.kind = PageKind::RepeatingStart;
    if (option == L"blank") page.kind = PageKind::TallBlank;
    if (option == L"late") page.kind = PageKind::LatePainter;
    // Paint only copies `shown`, so the frame must be filled before the window first paints.
    RenderAll();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"FernwickTestScrollPage";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Fernwick scroll page", WS_POPUP, std::stoi(args[0]),
                                  std::stoi(args[1]), ScrollPage::kWidth, ScrollPage::kHeight, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetTimer(window, kBlinkTimer, 300, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

fwhelper::Mode mode(L"scroll_page", &Run);

}  // namespace
