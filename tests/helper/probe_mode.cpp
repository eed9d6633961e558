// probe: tells whether a running Fernwick is up (host window and tray icon)
// and, with "capture FOLDER", asks it for a full-screen capture and prints the
// path of the PNG that appears in FOLDER.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "helper_main.h"

namespace {

HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        HWND window = FindWindowW(className, title);
        if (window || GetTickCount64() >= end) return window;
        Sleep(50);
    }
}

std::set<std::wstring> PngFiles(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*.png").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.insert(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

int Probe(const std::vector<std::wstring>& args) {
    HWND host = WaitForWindow(L"FernwickHost", L"Fernwick", 20000);
    if (!host) {
        std::printf("Fernwick host window: not found\n");
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(host, &pid);
    std::printf("Fernwick host window: found (process %lu)\n", static_cast<unsigned long>(pid));
    // Without a desktop shell, Wine shows tray icons in a window of its own,
    // which appears once the first icon is added.
    bool trayShown = false;
    for (ULONGLONG end = GetTickCount64() + 10000; !trayShown && GetTickCount64() < end; Sleep(50)) {
        HWND tray = FindWindowW(nullptr, L"Wine System Tray");
        trayShown = tray && IsWindowVisible(tray);
    }
    std::printf("tray icon: %s\n", trayShown ? "added" : "missing");
    if (!trayShown) return 1;

    if (args.size() >= 2 && args[0] == L"capture") {
        const std::wstring& folder = args[1];
        const std::set<std::wstring> before = PngFiles(folder);
        PostMessageW(host, WM_COMMAND, 1002, 0);
        const ULONGLONG end = GetTickCount64() + 30000;
        while (GetTickCount64() < end) {
            for (const std::wstring& name : PngFiles(folder)) {
                if (!before.count(name)) {
                    std::printf("saved: %ls\\%ls\n", folder.c_str(), name.c_str());
                    return 0;
                }
            }
            Sleep(50);
        }
        std::printf("no capture appeared in %ls\n", folder.c_str());
        return 1;
    }
    return 0;
}

fwhelper::Mode mode(L"probe", &Probe);

}  // namespace
