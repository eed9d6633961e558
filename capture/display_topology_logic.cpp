/*
 * Turns enumerated monitors and display path names into a finished snapshot without calling the
 * system. BuildDisplaySnapshot resets the identities, assigns them from the paths, sorts, and then
 * derives bounds and signature from the sorted list. The signature follows list order, so sorting
 * has to come first, or the same layout enumerated differently would compare as changed.
 */
#include "capture/display_topology_logic.h"

#include <algorithm>
#include <stdexcept>

#include "capture/coordinate_text.h"

namespace fw {

void AssignIdentities(std::vector<MonitorInfo>& monitors, const std::vector<DisplayPathNames>& paths) {
    for (MonitorInfo& monitor : monitors) {
        std::vector<std::wstring> collected;
        for (const DisplayPathNames& path : paths) {
            // Paths belong to a monitor by exact device name; several match when displays are
            // cloned from one source.
            if (!path.sourceName || *path.sourceName != monitor.deviceName) continue;
            if (!path.monitorPath || path.monitorPath->empty()) continue;
            collected.push_back(*path.monitorPath);
        }
        // std::wstring's ordering compares code units, so clones sort the same
        // way on every run whatever order the system lists the paths in.
        std::sort(collected.begin(), collected.end());
        monitor.identity.clear();
        for (const std::wstring& devicePath : collected) {
            monitor.identity += devicePath;
            monitor.identity += L'|';
        }
        // Two clones give an identity such as "a|b|" and stay unverified, as does a monitor with
        // no readable path.
        monitor.verified = collected.size() == 1;
    }
}

void SortMonitorsByDeviceName(std::vector<MonitorInfo>& monitors) {
    std::stable_sort(monitors.begin(), monitors.end(),
                     [](const MonitorInfo& a, const MonitorInfo& b) { return a.deviceName < b.deviceName; });
}

PixelRect VirtualBounds(const std::vector<MonitorInfo>& monitors) {
    if (monitors.empty()) return {};
    // Starting from a real rectangle matters: zeros would pull the origin into the union even when
    // no monitor touches it.
    PixelRect bounds = monitors.front().rect;
    for (const MonitorInfo& monitor : monitors) {
        bounds.left = std::min(bounds.left, monitor.rect.left);
        bounds.top = std::min(bounds.top, monitor.rect.top);
        bounds.right = std::max(bounds.right, monitor.rect.right);
        bounds.bottom = std::max(bounds.bottom, monitor.rect.bottom);
    }
    return bounds;
}

std::wstring LayoutSignature(const std::vector<MonitorInfo>& monitors) {
    std::wstring signature;
    for (const MonitorInfo& monitor : monitors) {
        signature += monitor.deviceName;
        signature += L':';
        signature += monitor.identity;
        signature += L':';
        signature += CoordinateText(monitor.rect);
        signature += L':';
        signature += std::to_wstring(monitor.rotation);
        signature += L':';
        signature += std::to_wstring(monitor.dpi);
        signature += L';';
    }
    return signature;
}

DisplaySnapshot BuildDisplaySnapshot(std::vector<MonitorInfo> monitors,
                                     const std::optional<std::vector<DisplayPathNames>>& paths) {
    if (monitors.empty()) throw std::runtime_error("no display");
    for (MonitorInfo& monitor : monitors) {
        // Clears whatever the caller passed in, so that absent paths leave each monitor
        // unidentified and unverified.
        monitor.identity.clear();
        monitor.verified = false;
    }
    if (paths) AssignIdentities(monitors, *paths);
    SortMonitorsByDeviceName(monitors);

    DisplaySnapshot snapshot;
    // Bounds and signature are read from the list before it is moved into the snapshot.
    snapshot.virtualBounds = VirtualBounds(monitors);
    snapshot.signature = LayoutSignature(monitors);
    snapshot.monitors = std::move(monitors);
    return snapshot;
}

}  // namespace fw
