#pragma once
// Reading the active display paths. The configuration can change between
// asking for the buffer sizes and the query itself; the retry for that lives
// here, over replaceable calls, so that it can be exercised without a system
// whose layout changes on cue.
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "capture/display_topology_logic.h"

namespace fw {

constexpr int kDisplayConfigAttempts = 4;

struct DisplayConfigApi {
    // GetDisplayConfigBufferSizes for active paths only.
    std::function<LONG(UINT32& pathCount, UINT32& modeCount)> bufferSizes;
    // QueryDisplayConfig for active paths only; counts are in-out.
    std::function<LONG(UINT32& pathCount, DISPLAYCONFIG_PATH_INFO* paths, UINT32& modeCount,
                       DISPLAYCONFIG_MODE_INFO* modes)>
        query;
};

DisplayConfigApi SystemDisplayConfigApi();

// The active paths in the order the system returns them, or nothing when the
// sizes cannot be read, the query fails, or it reports an insufficient buffer
// kDisplayConfigAttempts times in a row.
std::optional<std::vector<DISPLAYCONFIG_PATH_INFO>> QueryActiveDisplayPaths(const DisplayConfigApi& api);

// The source device name and target device path of each path.
std::vector<DisplayPathNames> ReadDisplayPathNames(const std::vector<DISPLAYCONFIG_PATH_INFO>& paths);

}  // namespace fw
