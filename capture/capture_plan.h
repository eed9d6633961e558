#pragma once
// Size and budget checks done before a capture or a composition allocates
// anything, so that an oversized request fails whole instead of half-way.
#include <cstdint>
#include <vector>

#include "capture/display_snapshot.h"
#include "capture/pixel_rect.h"

namespace fw {

// Left and top the larger, right and bottom the smaller; may be empty.
PixelRect IntersectRects(const PixelRect& a, const PixelRect& b);

// The part of a monitor that a capture reads: all of it for the overlay,
// otherwise what lies inside rect. Empty when the monitor contributes nothing.
PixelRect CaptureWorkingRect(const MonitorInfo& monitor, bool overlay, const PixelRect& rect);

// The working rectangle of every monitor, in the given order, after checking
// that each is at most 64 Mi pixels, that rect is a valid image size (unless
// overlay) and that all surfaces plus the composed image fit the budget.
// Throws "pixel budget" or "pixel budget exceeded".
std::vector<PixelRect> PlanCapture(const std::vector<MonitorInfo>& monitors, bool overlay, const PixelRect& rect);

// One captured entry as the composition's budget sees it.
struct CapturedArea {
    PixelRect captured;
    bool hasDimmedCopy = false;
};

// Checks the entries and the composed rectangle against the budget; returns
// the bytes the entries hold (what a later step must add its own needs to).
// Throws "pixel budget" or "pixel budget exceeded".
uint64_t PlanCompose(const std::vector<CapturedArea>& entries, const PixelRect& rect);

}  // namespace fw
