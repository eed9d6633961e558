// The real program's private bytes before a task, while it runs and 10 s
// after it ended, for a region selection cancelled, a region saved, a region
// annotated and saved from the editor, and a scrolling capture. A picture of
// the whole display is several tens of megabytes at 3840x2160, so one kept
// after a task shows plainly. Prints "task<TAB>before<TAB>during<TAB>after"
// lines in bytes; scripts/bench.sh turns them into the table.
// Usage: memory_bench.exe FERNWICK_EXE [AFTER_MS]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "input.h"
#include "scroll_page.h"

namespace {

using fwtest::ScrollPage;

// One task's private bytes in the measured program, filled in by Program::Measure and written out
// by Print. A figure that was not reached stays 0: a start that fails leaves only before set, and
// a finish that fails leaves after at 0, so a zero in the output marks a task that did not run to
// its end.
struct Figures {
    uint64_t before = 0;
    uint64_t during = 0;  // the largest seen while the task ran
    uint64_t after = 0;
};

// Returns 0 when the query fails, which the running maximum in Measure then ignores.
uint64_t PrivateBytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    // The size tells the call that the longer EX structure is behind the cast pointer, so that
    // PrivateUsage is filled in too.
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters))) {
        return 0;
    }
    // Wine fills in only the page-file usage for another process; both are
    // the private bytes (its resident anonymous memory under Wine).
    return std::max<uint64_t>(counters.PrivateUsage, counters.PagefileUsage);
}

// Polls done every 20 ms. The timeout counts the sleeps and not the time spent inside done, so
// 15000 means up to 750 sleeps. done may have side effects: several callers store the handle they
// were waiting for in it.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (done()) return true;
        Sleep(20);
    }
    // One last look after the final sleep, which also gives a timeout of 0 a single check.
    return done();
}

struct FindData {
    DWORD pid;
    const wchar_t* className;
    HWND found;
};

// Matches on process, exact class name and visibility together, so a window that is merely hidden
// counts as gone for the callers that wait for its end.
BOOL CALLBACK FindWindowOf(HWND window, LPARAM data) {
    auto* find = reinterpret_cast<FindData*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner == find->pid && std::wstring(name) == find->className && IsWindowVisible(window)) {
        find->found = window;
        // FALSE ends the enumeration at the first match; without one, found keeps the null it was
        // given.
        return FALSE;
    }
    return TRUE;
}

HWND VisibleWindow(DWORD pid, const wchar_t* className) {
    FindData find{pid, className, nullptr};
    EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// Gives 0 for a folder without PNG files as well as for one that cannot be listed. FindFirstFileW
// already delivers the first match, hence the count before the first FindNextFileW.
size_t PngCount(const std::wstring& folder) {
    size_t count = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*.png").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do ++count;
    while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

// The scrolled page of the scrolling capture, shown by this process on a
// thread of its own so that it answers the wheel while the bench waits.
class PageWindow {
public:
    // Returns once the window exists or 5 s have passed, so the page is normally up before a
    // selection is dragged over it.
    PageWindow(int x, int y) : thread_([this, x, y] { Run(x, y); }) {
        WaitUntil([this] { return window_.load() != nullptr; }, 5000);
    }
    ~PageWindow() {
        // A window can be destroyed only by the thread that made it, so the close is posted.
        // DefWindowProcW answers it by destroying the window, WM_DESTROY posts the quit message,
        // Run leaves its loop and the join returns.
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null for messages that arrive while CreateWindowExW is still running, because Run stores
        // the pointer afterwards; the handlers below check for that.
        auto* self = reinterpret_cast<PageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(window, &ps);
                std::vector<uint32_t> pixels(size_t(ScrollPage::kWidth) * ScrollPage::kHeight);
                for (int y = 0; y < ScrollPage::kHeight; ++y) {
                    for (int x = 0; x < ScrollPage::kWidth; ++x) {
                        pixels[size_t(y) * ScrollPage::kWidth + size_t(x)] =
                            ScrollPage::ViewColor(self ? self->offset_ : 0, x, y, false);
                    }
                }
                BITMAPINFO info = {};
                info.bmiHeader.biSize = sizeof(info.bmiHeader);
                info.bmiHeader.biWidth = ScrollPage::kWidth;
                // A negative height makes the bitmap top-down, so that row 0 of pixels is the top
                // row of the page.
                info.bmiHeader.biHeight = -ScrollPage::kHeight;
                info.bmiHeader.biPlanes = 1;
                info.bmiHeader.biBitCount = 32;
                SetDIBitsToDevice(dc, 0, 0, ScrollPage::kWidth, ScrollPage::kHeight, 0, 0, 0, ScrollPage::kHeight,
                                  pixels.data(), &info, DIB_RGB_COLORS);
                EndPaint(window, &ps);
                return 0;
            }
            // Claims the background as erased: WM_PAINT covers the whole client area, and an erase
            // before it would show as a flash between two scroll positions.
            case WM_ERASEBKGND: return 1;
            case WM_MOUSEWHEEL:
                // A negative delta is the wheel turned towards the user, which scrolls down. Each
                // such message moves the page by one notch whatever the size of its delta, and the
                // offset stops at kLastOffset, where further wheel messages leave the picture
                // unchanged.
                if (self && GET_WHEEL_DELTA_WPARAM(wParam) < 0) {
                    self->offset_ = std::min(self->offset_ + ScrollPage::kRowsPerNotch, ScrollPage::kLastOffset);
                    InvalidateRect(window, nullptr, FALSE);
                    // Paints at once instead of when the queue runs empty, so the new rows are
                    // drawn before the wheel message is answered.
                    UpdateWindow(window);
                }
                return 0;
            case WM_DESTROY: PostQuitMessage(0); return 0;
            default: return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    // Body of the page's thread. The window is created here because its messages go to the queue
    // of the creating thread, which this loop serves.
    void Run(int x, int y) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"FernwickBenchScrollPage";
        RegisterClassW(&wc);
        // WS_POPUP without a border makes the client area the whole window, so page pixel (0, 0)
        // lies at screen position (x, y) and a selection of kWidth by kHeight from there covers
        // exactly the page.
        HWND window = CreateWindowExW(0, wc.lpszClassName, L"Fernwick bench page", WS_POPUP, x, y, ScrollPage::kWidth,
                                      ScrollPage::kHeight, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
        // Published last, after the pointer is stored and the first paint is done, since this is
        // what the constructor waits for.
        window_ = window;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        window_ = nullptr;
    }

    int offset_ = 0;
    std::atomic<HWND> window_{nullptr};
    // Must stay the last member: members are initialised in order of declaration, and the thread
    // uses offset_ and window_ as soon as it starts.
    std::thread thread_;
};

// Runs a copy of the program from a temporary folder of its own, with its settings file beside it,
// and drives it from outside through posted commands, simulated input and a watch on its windows
// and saved files. The destructor ends the process and removes the folder.
class Program {
public:
    Program(const std::wstring& exe, int afterMs) : afterMs_(afterMs) {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        folder_ = std::wstring(base) + L"fernwick-memory-" + std::to_wstring(GetCurrentProcessId());
        shots_ = folder_ + L"\\shots";
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW(shots_.c_str(), nullptr);
        // The byte order mark and the wide characters are written as they lie in memory, which
        // makes the file UTF-16 little-endian. Folder points at shots_, the folder that Shots()
        // counts.
        const std::wstring text = L"\xFEFF[Fernwick]\r\nFolder=" + shots_ + L"\r\nPattern=memory\r\n";
        HANDLE file = CreateFileW((folder_ + L"\\Fernwick.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                  nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), DWORD(text.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
        const std::wstring copy = folder_ + L"\\Fernwick.exe";
        CopyFileW(exe.c_str(), copy.c_str(), FALSE);
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        // CreateProcessW may write into its command line, so it gets a modifiable string; the
        // quotes keep a path with spaces in one piece.
        std::wstring command = L"\"" + copy + L"\"";
        if (!CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(),
                            &startup, &process_)) {
            // host_ is still null here, so running() tells the caller that the start failed.
            return;
        }
        WaitUntil([this] { return (host_ = FindWindowW(L"FernwickHost", L"Fernwick")) != nullptr; }, 10000);
        Sleep(afterMs_);  // start-up's own allocations settle
    }
    ~Program() {
        if (host_) PostMessageW(host_, WM_CLOSE, 0, 0);
        if (process_.hProcess) {
            // The process has to be gone before the clean-up below, as Windows does not delete the
            // file of a running executable.
            if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        WIN32_FIND_DATAW data;
        // The pattern also yields "." and "..", on which DeleteFileW simply fails. The folders are
        // removed after their contents because RemoveDirectoryW takes only empty ones.
        HANDLE find = FindFirstFileW((shots_ + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do DeleteFileW((shots_ + L"\\" + data.cFileName).c_str());
            while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(shots_.c_str());
        DeleteFileW((folder_ + L"\\Fernwick.ini").c_str());
        DeleteFileW((folder_ + L"\\Fernwick.exe").c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    bool running() const { return host_ != nullptr; }

    // before: now; the task is started and driven by start, which returns
    // once the task has reached the state measured as "during"; finish ends
    // it and returns when it has ended; after: afterMs later.
    Figures Measure(const std::function<bool()>& start, const std::function<bool()>& finish) {
        Figures f;
        f.before = PrivateBytes(process_.hProcess);
        if (!start()) return f;
        // A first reading in the state that start reached, so during has a value even if finish
        // returns before the sampler has run.
        f.during = PrivateBytes(process_.hProcess);
        std::atomic<bool> ended{false};
        // Reads every 50 ms while finish drives the task to its end, so a shorter peak can be
        // missed. Between its start and the join, only this thread touches f, which is why f needs
        // no lock.
        std::thread sampler([&] {
            while (!ended) {
                f.during = std::max(f.during, PrivateBytes(process_.hProcess));
                Sleep(50);
            }
        });
        const bool finished = finish();
        ended = true;
        sampler.join();
        if (!finished) return f;
        Sleep(afterMs_);
        f.after = PrivateBytes(process_.hProcess);
        return f;
    }

    // Posts the menu command and waits for the overlay. The post returns at once, so the overlay's
    // appearance is the sign that the command was carried out.
    bool OpenSelection(int command) {
        PostMessageW(host_, WM_COMMAND, static_cast<WPARAM>(command), 0);
        HWND overlay = nullptr;
        if (!WaitUntil([&] { return (overlay = VisibleWindow(process_.dwProcessId, L"FernwickOverlay")) != nullptr; },
                       15000)) {
            return false;
        }
        // Simulated keys go to the foreground window, and the tasks press Escape, Return or E
        // next.
        SetForegroundWindow(overlay);
        Sleep(300);  // the first frame is on the screen
        return true;
    }
    // Takes screen coordinates. The pauses give the overlay time to handle the pointer before the
    // drag and the finished selection before the next key.
    void Select(int left, int top, int right, int bottom) {
        fwtest::MoveMouse(left, top);
        Sleep(100);
        fwtest::Drag(left, top, right, bottom);
        Sleep(300);
    }
    bool OverlayGone() const { return VisibleWindow(process_.dwProcessId, L"FernwickOverlay") == nullptr; }
    HWND Editor() const { return VisibleWindow(process_.dwProcessId, L"FernwickEditor"); }
    HWND ScrollStatus() const { return VisibleWindow(process_.dwProcessId, L"FernwickScrollStatus"); }
    size_t Shots() const { return PngCount(shots_); }

private:
    std::wstring folder_;
    std::wstring shots_;
    PROCESS_INFORMATION process_ = {};
    HWND host_ = nullptr;
    int afterMs_;
};

// Flushed line by line, so finished tasks reach a pipe or file even while a later one is still
// running.
void Print(const char* task, const Figures& f) {
    std::printf("%s\t%llu\t%llu\t%llu\n", task, static_cast<unsigned long long>(f.before),
                static_cast<unsigned long long>(f.during), static_cast<unsigned long long>(f.after));
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 64;
    // Serves both as the settling time after start-up and as the wait before each after reading.
    // Text that is not a number reads as 0, meaning no wait.
    const int afterMs = argc > 2 ? std::max(0, _wtoi(argv[2])) : 10000;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::printf("display\t%dx%d\n", width, height);
    Program program(argv[1], afterMs);
    if (!program.running()) return 1;
    // Leaves an eighth of the display free on each side: at 3840x2160 the region runs from (480,
    // 270) to (3360, 1890), which is 2880x1620.
    const int left = width / 8, top = height / 8, right = width - width / 8, bottom = height - height / 8;

    Print("region-cancel", program.Measure([&] { return program.OpenSelection(1000); },
                                           [&] {
                                               fwtest::PressKeys({VK_ESCAPE});
                                               return WaitUntil([&] { return program.OverlayGone(); }, 10000);
                                           }));
    Print("region-save", program.Measure(
                             [&] {
                                 if (!program.OpenSelection(1000)) return false;
                                 program.Select(left, top, right, bottom);
                                 return true;
                             },
                             [&] {
                                 // Saved files stay in the folder from task to task, so the end of
                                 // a save is seen as a count above the one taken just before the
                                 // key press.
                                 const size_t shots = program.Shots();
                                 fwtest::PressKeys({VK_RETURN});
                                 return WaitUntil([&] { return program.Shots() > shots && program.OverlayGone(); },
                                                  30000);
                             }));
    Print("editor-save", program.Measure(
                             [&] {
                                 if (!program.OpenSelection(1000)) return false;
                                 program.Select(left, top, right, bottom);
                                 fwtest::PressKeys({'E'});
                                 return WaitUntil([&] { return program.Editor() != nullptr; }, 15000);
                             },
                             [&] {
                                 const size_t shots = program.Shots();
                                 HWND editor = program.Editor();
                                 SetForegroundWindow(editor);
                                 Sleep(300);
                                 fwtest::PressKeys({VK_RETURN});
                                 return WaitUntil([&] { return program.Shots() > shots && !program.Editor(); }, 30000);
                             }));
    {
        const int pageX = 300, pageY = 200;
        // The page lives in this process, so its pixel buffers do not enter the figures of the
        // measured program. The block closes it as soon as the task is printed.
        PageWindow page(pageX, pageY);
        Print("scroll-capture", program.Measure(
                                    [&] {
                                        if (!program.OpenSelection(1040)) return false;
                                        program.Select(pageX, pageY, pageX + ScrollPage::kWidth,
                                                       pageY + ScrollPage::kHeight);
                                        fwtest::PressKeys({VK_RETURN});
                                        return WaitUntil([&] { return program.ScrollStatus() != nullptr; }, 15000);
                                    },
                                    [&] {
                                        const size_t shots = program.Shots();
                                        // No input is sent here: the capture runs by itself, and
                                        // it has ended when a new file exists and the status
                                        // window is gone. Scrolling takes time, hence the limit of
                                        // two minutes.
                                        return WaitUntil([&] { return program.Shots() > shots && !program.ScrollStatus(); },
                                                         120000);
                                    }));
    }
    // Also reached when single tasks failed; those show as zeros in their lines, not in the exit
    // code.
    return 0;
}
