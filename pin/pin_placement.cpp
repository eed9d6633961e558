/*
 * Works out where a new pin opens: PinWorkArea picks the monitor, and PinWindowRect wraps the
 * frame around the target and holds the result inside that monitor's work area. The size is
 * settled before the position, since holding a window in place needs its final width and height.
 * Sums run in 64 bits, so that coordinates near the int32 limits do not overflow on the way.
 */
#include "pin/pin_placement.h"

#include <windows.h>

#include <algorithm>

#include "pin/pin_geometry.h"

namespace fw {
namespace {

int64_t OverlapArea(const PixelRect& a, const PixelRect& b) {
    const int64_t w = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
    const int64_t h = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
    // Both sides are tested because two negative ones, from rectangles apart diagonally, would
    // multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

// The start that keeps [start, start + length) inside [lo, hi), or lo when it is longer.
int64_t HeldStart(int64_t start, int64_t length, int64_t lo, int64_t hi) {
    return std::max(lo, std::min(start, hi - length));
}

}  // namespace

PixelRect PinWorkArea(const PixelRect& target, const std::vector<MonitorInfo>& monitors) {
    if (monitors.empty()) return PixelRect{};
    const MonitorInfo* best = &monitors.front();
    int64_t bestArea = 0;
    for (const MonitorInfo& monitor : monitors) {
        const int64_t area = OverlapArea(target, monitor.rect);
        // Strictly greater, so a tie keeps the earlier monitor and no overlap keeps the first.
        if (area > bestArea) {
            best = &monitor;
            bestArea = area;
        }
    }
    return best->work;
}

PixelRect PinWindowRect(const PixelRect& target, int32_t imageWidth, int32_t imageHeight, const PixelRect& work,
                        const PinFrameInsets& insets) {
    const int64_t frameX = int64_t(insets.left) + insets.right;
    const int64_t frameY = int64_t(insets.top) + insets.bottom;
    int64_t clientW = std::max<int64_t>(target.Width(), 1);
    int64_t clientH = std::max<int64_t>(target.Height(), 1);
    // One side too long replaces both, since the shrunk size is worked out from the image as a
    // whole.
    if (clientW + frameX > work.Width() || clientH + frameY > work.Height()) {
        const RECT area = {work.left, work.top, work.right, work.bottom};
        const SIZE shrunk = PinFirstClientSize(imageWidth, imageHeight, area);
        clientW = shrunk.cx;
        clientH = shrunk.cy;
    }
    const int64_t width = clientW + frameX;
    const int64_t height = clientH + frameY;
    // For a target from 0 to 200, side insets of 8 and a work area starting at 0, the wanted start
    // of -8 is held to 0: the window spans 0 to 216 and the picture sits 8 pixels right of its
    // target.
    const int64_t left = HeldStart(int64_t(target.left) - insets.left, width, work.left, work.right);
    const int64_t top = HeldStart(int64_t(target.top) - insets.top, height, work.top, work.bottom);
    return PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + width),
                     static_cast<int32_t>(top + height)};
}

}  // namespace fw
