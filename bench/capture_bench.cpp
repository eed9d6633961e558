// Times the capture path on the current display: reading the monitors (with
// and without the overlay's dimmed copy), the dimming pass, composing, PNG
// encoding and the whole path from the full-screen command to the file, each
// beside a plain memcpy of the same bytes. Prints "name<TAB>median ms" lines;
// scripts/bench.sh turns them into the table with the reference tools.
// Usage: capture_bench.exe [RUNS] [FERNWICK_EXE]
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "capture/display_snapshot.h"
#include "capture/pixel_ops.h"
#include "capture/screen_capture.h"
#include "app/app.h"
#include "bench_timing.h"
#include "output/png_file_publish.h"
#include "overlay/overlay_painting.h"
#include "overlay/overlay_window.h"

namespace {

using fwbench::MedianMs;
using fwbench::Report;

// The process id in the name keeps two benchmarks running at once apart. GetTempPathW ends its
// path with a backslash, so the name follows directly.
std::wstring TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    std::wstring folder = std::wstring(base) + L"fernwick-bench-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Deletes the files directly in the folder and leaves subfolders alone, so wmain has to empty the
// shots folder by a call of its own.
void RemoveFiles(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + L"\\" + data.cFileName).c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// From posting the full-screen command to the PNG under its final name.
double CommandToPngMs(int runs, const std::wstring& exe, const std::wstring& work, double& overlayMs) {
    // Runs a copy of the program in the work folder, with its settings file beside it, and drives
    // it by posted commands. Returns the median time to the PNG, or -1 when the process or its
    // host window does not appear; overlayMs is written only once the host was found.
    const std::wstring shots = work + L"\\shots";
    CreateDirectoryW(shots.c_str(), nullptr);
    const std::wstring ini = work + L"\\Fernwick.ini";
    // Written as raw wchar_t, this is UTF-16 and the leading FEFF its byte-order mark. The folder
    // and pattern must match the shots\bench.png path that the timing loop waits for.
    const std::wstring text = L"\xFEFF[Fernwick]\r\nFolder=" + shots + L"\r\nPattern=bench\r\n";
    HANDLE file = CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // WriteFile counts bytes, hence the factor for the character size.
    WriteFile(file, text.data(), DWORD(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    const std::wstring copy = work + L"\\Fernwick.exe";
    CopyFileW(exe.c_str(), copy.c_str(), FALSE);

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets a string that can be changed; the
    // quotes hold a path with spaces together.
    std::wstring command = L"\"" + copy + L"\"";
    if (!CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, work.c_str(), &startup,
                        &process)) {
        return -1;
    }
    HWND host = nullptr;
    // Looks up to 400 times at 25 ms steps, about 10 seconds, as the program needs time to create
    // its window.
    for (int i = 0; i < 400 && !host; ++i, Sleep(25)) host = FindWindowW(L"FernwickHost", L"Fernwick");
    double ms = -1;
    if (host) {
        const std::wstring target = shots + L"\\bench.png";
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            // The file of the run before must be gone, or the wait below would end at once.
            DeleteFileW(target.c_str());
            const auto start = std::chrono::steady_clock::now();
            PostMessageW(host, WM_COMMAND, 1002, 0);
            while (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(1);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            Sleep(150);  // the task ends shortly after the file appears
        }
        std::sort(times.begin(), times.end());
        // The middle of the sorted times: 7 runs give index 3. An even count takes the upper of
        // the two middle values.
        ms = times[times.size() / 2];

        // From the region command to the overlay's first frame on screen: the
        // hint bar's dark box at the monitor's top-left.
        std::vector<double> overlay;
        HDC screenDc = GetDC(nullptr);
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            PostMessageW(host, WM_COMMAND, 1000, 0);
            // Polls one pixel for the colour of the hint bar. The number of tries is bounded, and
            // a run that reaches the bound is recorded with the time it took.
            for (int spin = 0; spin < 20000; ++spin) {
                if (GetPixel(screenDc, 20, 20) == RGB(27, 34, 43)) break;
                Sleep(1);
            }
            overlay.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            HWND window = FindWindowW(L"FernwickOverlay", nullptr);
            // Escape is posted to close the overlay. The next run waits for its window to go,
            // because an overlay still on screen would pass the pixel test at once.
            if (window) PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
            for (int spin = 0; spin < 2000 && FindWindowW(L"FernwickOverlay", nullptr); ++spin) Sleep(1);
            Sleep(150);
        }
        ReleaseDC(nullptr, screenDc);
        std::sort(overlay.begin(), overlay.end());
        overlayMs = overlay[overlay.size() / 2];
        PostMessageW(host, WM_CLOSE, 0, 0);
    }
    // Gives the program up to 10 seconds to end, since the copied exe cannot be deleted while it
    // runs.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return ms;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Seven runs by default and three at least; _wtoi gives 0 for a text that is no number, which
    // also becomes three.
    const int runs = argc > 1 ? std::max(3, _wtoi(argv[1])) : 7;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    const fw::PixelRect screen = snapshot.virtualBounds;
    const size_t pixels = size_t(screen.Width()) * size_t(screen.Height());
    std::printf("display\t%lldx%lld\n", static_cast<long long>(screen.Width()), static_cast<long long>(screen.Height()));

    // Four bytes a pixel: a 1920 by 1080 display gives 8,294,400 bytes. The memcpy of this buffer
    // is the yardstick for the lines that follow.
    std::vector<uint8_t> a(pixels * 4, 0x5A), b(pixels * 4);
    Report("memcpy", MedianMs(runs, [&] { std::memcpy(b.data(), a.data(), a.size()); }));
    Report("capture", MedianMs(runs, [&] { fw::CaptureMonitors(snapshot, false, screen); }));
    Report("capture+dim", MedianMs(runs, [&] { fw::CaptureMonitors(snapshot, true, screen); }));
    Report("dim", MedianMs(runs, [&] { fw::DimPixels(a.data(), b.data(), pixels); }));

    // Captured once outside the timing, so that the next line measures composing alone. The last
    // image composed is the one encoded in the PNG timing.
    const auto captures = fw::CaptureMonitors(snapshot, false, screen);
    fw::ImagePtr image;
    Report("compose", MedianMs(runs, [&] { image = fw::ComposeCapture(captures, screen, nullptr, 0, 0); }));

    {
        // One repaint of the overlay, as after every pointer move, into an
        // off-screen surface the size of the monitor.
        fw::App app;
        app.snapshot = snapshot;
        app.captures = fw::CaptureMonitors(snapshot, true, screen);
        // Refers into app.captures, which therefore must hold at least one monitor and stay
        // unchanged to the end of this block.
        const fw::PixelRect& m = app.captures.front().captured;
        // A fixed selection of 700 by 450 pixels with the cursor inside, placed relative to the
        // monitor's corner.
        app.selectionState.selection = {m.left + 200, m.top + 150, m.left + 900, m.top + 600};
        app.selectionState.cursor = {m.left + 500, m.top + 400};
        const fw::OverlayWindowEntry entry{nullptr, &app.captures.front(), nullptr};
        fw::DibSurface target;
        target.create(m.right - m.left, m.bottom - m.top);
        // Three times the usual runs, so 7 becomes 21. GdiFlush makes batched GDI drawing finish
        // within the measured time.
        Report("overlay-repaint", MedianMs(runs * 3, [&] {
                   fw::PaintOverlay(app, entry, target.dc());
                   GdiFlush();
               }));
    }

    const std::wstring folder = TempFolder();
    fw::SaveRequest request;
    request.image = image;
    request.target = folder + L"\\encode.png";
    // All runs write to one path, so from the second on a file is already there.
    request.replace = true;
    Report("png", MedianMs(runs, [&] { fw::SavePngFile(request); }));
    RemoveFiles(folder);

    if (argc > 2) {
        // Filled by CommandToPngMs while the first report is made, so the second must come after
        // it; it stays -1 if the host window was not found.
        double overlayMs = -1;
        Report("command-to-png", CommandToPngMs(runs, argv[2], folder, overlayMs));
        Report("command-to-overlay", overlayMs);
    }
    // RemoveDirectoryW takes only empty folders, so the order is from the inside out. Without an
    // exe argument the shots folder was not made, and its two calls find nothing to do.
    RemoveFiles(folder + L"\\shots");
    RemoveDirectoryW((folder + L"\\shots").c_str());
    RemoveFiles(folder);
    RemoveDirectoryW(folder.c_str());
    CoUninitialize();
    return 0;
}
