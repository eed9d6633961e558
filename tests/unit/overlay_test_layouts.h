#pragma once
// Monitor layouts shared by the overlay geometry tests.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>

#include "capture/display_snapshot.h"
#include "capture/pixel_rect.h"
#include "overlay/selection_state.h"

namespace overlay_test {

struct Screen {
    fw::PixelRect rect;
    int32_t dpi;
};

// Monitors in snapshot order; the virtual bounds are their union.
inline fw::DisplaySnapshot Layout(std::initializer_list<Screen> screens) {
    fw::DisplaySnapshot s;
    bool first = true;
    for (const Screen& screen : screens) {
        fw::MonitorInfo m;
        m.rect = screen.rect;
        m.work = screen.rect;
        m.dpi = screen.dpi;
        m.deviceName = L"\\\\.\\DISPLAY" + std::to_wstring(s.monitors.size() + 1);
        s.monitors.push_back(m);
        fw::PixelRect& vb = s.virtualBounds;
        vb = first ? screen.rect
                   : fw::PixelRect{std::min(vb.left, screen.rect.left), std::min(vb.top, screen.rect.top),
                                   std::max(vb.right, screen.rect.right), std::max(vb.bottom, screen.rect.bottom)};
        first = false;
    }
    return s;
}

// 1920x1080 at 96 DPI beside 1280x1024 at 144 DPI; virtual bounds 0,0-3200,1080.
inline fw::DisplaySnapshot Dual() { return Layout({{{0, 0, 1920, 1080}, 96}, {{1920, 0, 3200, 1024}, 144}}); }

// 1280x1024 at 120 DPI left of and above the primary 1920x1080 at 96 DPI;
// virtual bounds -1280,-200-1920,1080.
inline fw::DisplaySnapshot WithNegative() {
    return Layout({{{-1280, -200, 0, 824}, 120}, {{0, 0, 1920, 1080}, 96}});
}

// One 3840x2160 monitor at 192 DPI.
inline fw::DisplaySnapshot HighDpi() { return Layout({{{0, 0, 3840, 2160}, 192}}); }

inline std::string Text(const fw::PixelRect& r) {
    std::ostringstream out;
    out << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
    return out.str();
}

inline std::string Text(const fw::PixelPoint& p) {
    std::ostringstream out;
    out << '(' << p.x << ',' << p.y << ')';
    return out.str();
}

}  // namespace overlay_test
