// The system calls of one capture and one overlay frame, alone in a minimal
// program, with this process's private bytes after each: whether memory stays
// behind after the call's own objects are gone. Under Wine a screen-compatible
// bitmap's pixels come from the C library's heap on the Unix side, which
// keeps a whole frame after the bitmap is deleted; a DIB section's pixels are
// the process's virtual memory, given back on deletion. The screen read, in
// bands, leaves the heap holding its band-sized copies (about 1.5 MB) once,
// reused by every later read instead of growing. Prints "step<TAB>private
// bytes" lines.
// Usage: screen_read_memory_bench.exe [ROUNDS]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "capture/screen_bands.h"

namespace {

uint64_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof(counters));
    return std::max<uint64_t>(counters.PrivateUsage, counters.PagefileUsage);
}

void Report(const char* step) {
    std::printf("%s\t%llu\n", step, static_cast<unsigned long long>(PrivateBytes()));
    std::fflush(stdout);
}

HBITMAP DibSection(HDC dc, int width, int height, void** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Reads the whole screen into a new DIB section, as a capture does.
void ReadScreen(int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP surface = DibSection(screen, width, height, &bits);
    HGDIOBJ old = SelectObject(memory, surface);
    fw::CopyScreenArea(memory, screen, fw::PixelRect{0, 0, width, height});
    SelectObject(memory, old);
    DeleteObject(surface);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// A frame the size of the screen, made as the overlay made its back buffer,
// painted once and deleted.
void ScreenCompatibleFrame(int width, int height, bool dibSection) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP frame = dibSection ? DibSection(screen, width, height, &bits) : CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, frame);
    PatBlt(memory, 0, 0, width, height, WHITENESS);
    GdiFlush();
    SelectObject(memory, old);
    DeleteObject(frame);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::printf("display\t%dx%d\n", width, height);
    Report("start");
    for (int round = 0; round < rounds; ++round) {
        ReadScreen(width, height);
        Report("screen-read");
    }
    for (int round = 0; round < rounds; ++round) {
        ScreenCompatibleFrame(width, height, true);
        Report("dib-section-frame");
    }
    for (int round = 0; round < rounds; ++round) {
        ScreenCompatibleFrame(width, height, false);
        Report("compatible-bitmap-frame");
    }
    return 0;
}
