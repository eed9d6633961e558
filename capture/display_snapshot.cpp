/*
 * Lists the monitors through GDI, reads rectangles, DPI and rotation for each, and hands them with
 * the display path names to BuildDisplaySnapshot. Handles are collected first and queried
 * afterwards, so a monitor that vanishes in between is skipped. Identity and verified stay at
 * their defaults here, because they come from matching path names against deviceName later.
 */
#include "capture/display_snapshot.h"

#include <windows.h>

#include "capture/display_config_query.h"
#include "capture/display_topology_logic.h"
#include "capture/monitor_dpi.h"

namespace fw {

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
    reinterpret_cast<std::vector<HMONITOR>*>(context)->push_back(monitor);
    // TRUE keeps the enumeration going; FALSE would end it after this monitor.
    return TRUE;
}

PixelRect ToPixelRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

int32_t DisplayRotation(const std::wstring& deviceName) {
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    // Unreadable settings count as unrotated, so the monitor is still listed.
    if (!EnumDisplaySettingsW(deviceName.c_str(), ENUM_CURRENT_SETTINGS, &mode)) return 0;
    return static_cast<int32_t>(mode.dmDisplayOrientation);
}

std::vector<MonitorInfo> EnumerateMonitors() {
    std::vector<HMONITOR> handles;
    EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&handles));

    const MonitorDpiReader dpiReader;
    std::vector<MonitorInfo> monitors;
    for (HMONITOR handle : handles) {
        MONITORINFOEXW query = {};
        query.cbSize = sizeof(query);
        if (!GetMonitorInfoW(handle, &query)) continue;  // gone since the enumeration
        query.szDevice[CCHDEVICENAME - 1] = L'\0';

        MonitorInfo monitor;
        monitor.rect = ToPixelRect(query.rcMonitor);
        monitor.work = ToPixelRect(query.rcWork);
        monitor.deviceName = query.szDevice;
        monitor.dpi = dpiReader.DpiOf(handle);
        monitor.rotation = DisplayRotation(monitor.deviceName);
        monitors.push_back(std::move(monitor));
    }
    return monitors;
}

}  // namespace

DisplaySnapshot TakeDisplaySnapshot() {
    std::vector<MonitorInfo> monitors = EnumerateMonitors();
    // Stays absent when the path query fails; the snapshot is then built with no monitor verified.
    std::optional<std::vector<DisplayPathNames>> names;
    if (const auto paths = QueryActiveDisplayPaths(SystemDisplayConfigApi())) {
        names = ReadDisplayPathNames(*paths);
    }
    return BuildDisplaySnapshot(std::move(monitors), names);
}

}  // namespace fw
