#pragma once
// The attached monitors at one moment. Two snapshots describe the same layout
// exactly when their signatures are equal; nothing else is compared.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/pixel_rect.h"

namespace fw {

struct MonitorInfo {
    PixelRect rect;           // full monitor, physical virtual-screen pixels
    PixelRect work;           // without task bars
    std::wstring deviceName;  // GDI device name, e.g. \\.\DISPLAY1
    // Device paths of the physical displays showing this monitor, sorted, each
    // followed by "|"; empty when none could be read.
    std::wstring identity;
    int32_t dpi = 96;       // effective horizontal DPI
    int32_t rotation = 0;   // 0 none, 1 = 90°, 2 = 180°, 3 = 270°
    bool verified = false;  // identity names exactly one physical display

    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

struct DisplaySnapshot {
    std::vector<MonitorInfo> monitors;  // never empty; sorted by deviceName
    PixelRect virtualBounds;            // union of every monitor's rect
    std::wstring signature;
};

// Reads the current layout; throws std::runtime_error("no display") when no
// monitor can be read. Never fails for want of monitor identities or DPI.
DisplaySnapshot TakeDisplaySnapshot();

}  // namespace fw
