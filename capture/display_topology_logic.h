#pragma once
// The parts of taking a display snapshot that need no system: ordering,
// identities from display paths, virtual bounds and the layout signature.
#include <optional>
#include <string>
#include <vector>

#include "capture/display_snapshot.h"

namespace fw {

// What the display configuration told about one active path; a name the
// system would not give is absent.
struct DisplayPathNames {
    std::optional<std::wstring> sourceName;   // GDI device name of the path's source
    std::optional<std::wstring> monitorPath;  // device path of the path's target display
};

// Sets identity and verified of every monitor from the active paths, taken in
// the order the system returned them.
void AssignIdentities(std::vector<MonitorInfo>& monitors, const std::vector<DisplayPathNames>& paths);

// Plain code-unit order of deviceName; equal names keep their order.
void SortMonitorsByDeviceName(std::vector<MonitorInfo>& monitors);

// Smallest rectangle holding every rect; all zero for an empty list.
PixelRect VirtualBounds(const std::vector<MonitorInfo>& monitors);

// name ":" identity ":" CoordinateText(rect) ":" rotation ":" dpi ";" per monitor.
std::wstring LayoutSignature(const std::vector<MonitorInfo>& monitors);

// The whole snapshot from enumerated monitors (any order, identities not yet
// set) and the active paths; paths absent when the configuration could not be
// read. Throws std::runtime_error("no display") for an empty list.
DisplaySnapshot BuildDisplaySnapshot(std::vector<MonitorInfo> monitors,
                                     const std::optional<std::vector<DisplayPathNames>>& paths);

}  // namespace fw
