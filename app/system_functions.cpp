/*
 * Reaches newer Windows functions by name at run time and falls back to older ones when a lookup
 * or a call fails. Lookup turns a missing module or export into null, so one check covers both.
 * Functions in shcore.dll need that library loaded through LoadSystemLibrary and held in a
 * UniqueModule until the call is done. Those in user32.dll and kernel32.dll come through
 * GetModuleHandleW, which adds no reference and so leaves nothing to free.
 */
#include "app/system_functions.h"

#include <string>

#include "app/unique_handle.h"

namespace fw {
namespace {

template <class F>
F Lookup(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* name, bool searchFlagSupported) {
    if (searchFlagSupported) return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    wchar_t directory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    // With too small a buffer the call returns the size it needs, so a length of MAX_PATH or more
    // means that no path was written.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(directory, length) + L"\\" + name;
    // Its own dependencies are then looked up beside it, in the system folder.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    // A Windows 7 without its loader update rejects the flag as an invalid parameter.
    using SetDirectoriesFn = BOOL(WINAPI*)(DWORD);
    // Asked once; the static keeps the answer for later calls.
    static const bool searchFlagSupported =
        Lookup<SetDirectoriesFn>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories") != nullptr;
    return LoadSystemLibrary(name, searchFlagSupported);
}

void MakeProcessDpiAware() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    // A missing export and a refused call both go on to the shcore route below.
    if (auto setContext = Lookup<SetContextFn>(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
        if (setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
    }
    UniqueModule shcore(LoadSystemLibrary(L"shcore.dll"));
    if (!shcore) {
        SetProcessDPIAware();
        return;
    }
    using SetAwarenessFn = HRESULT(WINAPI*)(int);
    auto setAwareness = Lookup<SetAwarenessFn>(shcore.get(), "SetProcessDpiAwareness");
    // A missing export becomes a failure code, so it ends in the same fallback as a failed call.
    const HRESULT result = setAwareness ? setAwareness(2) : E_NOTIMPL;
    shcore.reset();
    if (FAILED(result)) SetProcessDPIAware();
}

int MonitorDpi(HMONITOR monitor, int fallback) {
    UniqueModule shcore(LoadSystemLibrary(L"shcore.dll"));
    using GetDpiFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    auto getDpi = Lookup<GetDpiFn>(shcore.get(), "GetDpiForMonitor");
    UINT x = 0, y = 0;
    // Effective DPI is the same on both axes, so x alone is enough.
    if (getDpi && SUCCEEDED(getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && x > 0) return static_cast<int>(x);
    return fallback;
}

int DpiForWindow(HWND window, int fallback) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    if (auto getDpi = Lookup<GetDpiForWindowFn>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")) {
        const UINT dpi = getDpi(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return fallback;
}

bool ExcludeFromScreenReads(HWND window) {
    using SetAffinityFn = BOOL(WINAPI*)(HWND, DWORD);
    constexpr DWORD kExcludeFromCapture = 0x11;  // WDA_EXCLUDEFROMCAPTURE; older systems refuse it
    auto setAffinity = Lookup<SetAffinityFn>(GetModuleHandleW(L"user32.dll"), "SetWindowDisplayAffinity");
    return setAffinity && setAffinity(window, kExcludeFromCapture);
}

}  // namespace fw
