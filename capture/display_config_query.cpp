/*
 * Reads the active display paths from Windows and looks up the names that belong to each.
 * QueryActiveDisplayPaths asks for the buffer sizes and then for the data through the two calls of
 * a DisplayConfigApi, and starts again when the buffers turn out too small. ReadDisplayPathNames
 * takes such a list and asks the system directly, not through that object. A failed query gives
 * nullopt, while a failed name lookup only leaves the name unset.
 */
#include "capture/display_config_query.h"

#include <algorithm>

namespace fw {

// The request sizes the system checks against; they do not depend on the
// pointer width.
static_assert(sizeof(DISPLAYCONFIG_SOURCE_DEVICE_NAME) == 84);
static_assert(sizeof(DISPLAYCONFIG_TARGET_DEVICE_NAME) == 420);

DisplayConfigApi SystemDisplayConfigApi() {
    DisplayConfigApi api;
    api.bufferSizes = [](UINT32& pathCount, UINT32& modeCount) {
        return GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &pathCount, &modeCount);
    };
    api.query = [](UINT32& pathCount, DISPLAYCONFIG_PATH_INFO* paths, UINT32& modeCount,
                   DISPLAYCONFIG_MODE_INFO* modes) {
        return QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &pathCount, paths, &modeCount, modes, nullptr);
    };
    return api;
}

std::optional<std::vector<DISPLAYCONFIG_PATH_INFO>> QueryActiveDisplayPaths(const DisplayConfigApi& api) {
    for (int attempt = 0; attempt < kDisplayConfigAttempts; ++attempt) {
        UINT32 pathCount = 0;
        UINT32 modeCount = 0;
        if (api.bufferSizes(pathCount, modeCount) != ERROR_SUCCESS) return std::nullopt;
        // At least one element each, so that the query never sees a null array.
        std::vector<DISPLAYCONFIG_PATH_INFO> paths(std::max<UINT32>(pathCount, 1));
        std::vector<DISPLAYCONFIG_MODE_INFO> modes(std::max<UINT32>(modeCount, 1));
        // The counts go in as capacities and come back as the numbers filled in. When the sizes
        // call said 0, the array still has one element, so 1 is passed.
        pathCount = static_cast<UINT32>(paths.size());
        modeCount = static_cast<UINT32>(modes.size());
        const LONG result = api.query(pathCount, paths.data(), modeCount, modes.data());
        if (result == ERROR_INSUFFICIENT_BUFFER) continue;  // the layout changed in between
        if (result != ERROR_SUCCESS) return std::nullopt;
        // Fewer paths may come back than were allocated: with 4 elements and 3 filled, the blank
        // fourth is cut off. The min keeps resize from ever adding elements.
        paths.resize(std::min<size_t>(pathCount, paths.size()));
        return paths;
    }
    // Reached only when every attempt found its buffers too small.
    return std::nullopt;
}

std::vector<DisplayPathNames> ReadDisplayPathNames(const std::vector<DISPLAYCONFIG_PATH_INFO>& paths) {
    std::vector<DisplayPathNames> names;
    names.reserve(paths.size());
    for (const DISPLAYCONFIG_PATH_INFO& path : paths) {
        DisplayPathNames entry;
        DISPLAYCONFIG_SOURCE_DEVICE_NAME source = {};
        source.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
        source.header.size = sizeof(source);
        source.header.adapterId = path.sourceInfo.adapterId;
        source.header.id = path.sourceInfo.id;
        if (DisplayConfigGetDeviceInfo(&source.header) == ERROR_SUCCESS) {
            // Ends the text within the array even if the system filled it completely, since the
            // assignment below reads up to the first null.
            source.viewGdiDeviceName[std::size(source.viewGdiDeviceName) - 1] = L'\0';
            entry.sourceName = source.viewGdiDeviceName;

            DISPLAYCONFIG_TARGET_DEVICE_NAME target = {};
            target.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME;
            target.header.size = sizeof(target);
            target.header.adapterId = path.targetInfo.adapterId;
            target.header.id = path.targetInfo.id;
            if (DisplayConfigGetDeviceInfo(&target.header) == ERROR_SUCCESS) {
                target.monitorDevicePath[std::size(target.monitorDevicePath) - 1] = L'\0';
                entry.monitorPath = target.monitorDevicePath;
            }
        }
        // Added even when a lookup failed, so that names[i] stays the entry for paths[i].
        names.push_back(std::move(entry));
    }
    return names;
}

}  // namespace fw
