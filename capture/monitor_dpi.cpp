/*
 * Reads the system DPI from a screen device context, then looks up GetDpiForMonitor in the named
 * library. DpiOf uses that function when it was found and otherwise returns the system DPI.
 */
#include "capture/monitor_dpi.h"

#include "app/system_functions.h"

namespace fw {

namespace {
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
}

MonitorDpiReader::MonitorDpiReader(const wchar_t* library) {
    {
        ScopedScreenDc screen;
        if (screen) {
            const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSX);
            if (dpi > 0) systemDpi_ = dpi;
        }
    }
    library_.reset(LoadSystemLibrary(library));
    if (library_) {
        // The pointer leads into the loaded module, so library_ must outlive its use.
        getDpiForMonitor_ =
            reinterpret_cast<GetDpiForMonitorFn>(GetProcAddress(library_.get(), "GetDpiForMonitor"));
    }
}

int32_t MonitorDpiReader::DpiOf(HMONITOR monitor) const {
    if (getDpiForMonitor_) {
        UINT x = 0;
        UINT y = 0;
        // The upper bound keeps the cast below from turning negative.
        if (SUCCEEDED(getDpiForMonitor_(monitor, kEffectiveDpi, &x, &y)) && x > 0 && x <= INT32_MAX) {
            return static_cast<int32_t>(x);
        }
    }
    return systemDpi_;
}

}  // namespace fw
