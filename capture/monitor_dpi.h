#pragma once
// Effective DPI per monitor. GetDpiForMonitor exists only from Windows 8.1 on,
// so it is looked up at run time; without it every monitor reports the
// system DPI.
#include <windows.h>

#include <cstdint>

#include "app/unique_handle.h"

namespace fw {

class MonitorDpiReader {
public:
    // library: the shell scaling library; tests name a missing one.
    explicit MonitorDpiReader(const wchar_t* library = L"shcore.dll");
    MonitorDpiReader(const MonitorDpiReader&) = delete;
    MonitorDpiReader& operator=(const MonitorDpiReader&) = delete;

    int32_t SystemDpi() const { return systemDpi_; }
    // The monitor's effective horizontal DPI, else the system DPI.
    int32_t DpiOf(HMONITOR monitor) const;

private:
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    int32_t systemDpi_ = 96;
    UniqueModule library_;
    GetDpiForMonitorFn getDpiForMonitor_ = nullptr;
};

}  // namespace fw
