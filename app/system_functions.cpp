#include "app/system_functions.h"

#include "app/unique_handle.h"

namespace fw {
namespace {

template <class F>
F Lookup(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

void MakeProcessDpiAware() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    if (auto setContext = Lookup<SetContextFn>(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
        if (setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
    }
    UniqueModule shcore(LoadLibraryW(L"shcore.dll"));
    if (!shcore) {
        SetProcessDPIAware();
        return;
    }
    using SetAwarenessFn = HRESULT(WINAPI*)(int);
    auto setAwareness = Lookup<SetAwarenessFn>(shcore.get(), "SetProcessDpiAwareness");
    const HRESULT result = setAwareness ? setAwareness(2) : E_NOTIMPL;
    shcore.reset();
    if (FAILED(result)) SetProcessDPIAware();
}

int MonitorDpi(HMONITOR monitor, int fallback) {
    UniqueModule shcore(LoadLibraryW(L"shcore.dll"));
    using GetDpiFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    auto getDpi = Lookup<GetDpiFn>(shcore.get(), "GetDpiForMonitor");
    UINT x = 0, y = 0;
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

}  // namespace fw

