/*
 * Works out, before anything is allocated, which part of each monitor is read and how many bytes
 * all the surfaces need together. PlanCapture clips the monitors and sums their bytes plus one
 * composed image; PlanCompose makes the same kind of sum over areas already captured. Both only
 * count and then check, so a throw leaves nothing to undo.
 */
#include "capture/capture_plan.h"

#include <algorithm>

#include "capture/pixel_budget.h"

namespace fw {

PixelRect IntersectRects(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

PixelRect CaptureWorkingRect(const MonitorInfo& monitor, bool overlay, const PixelRect& rect) {
    return overlay ? monitor.rect : IntersectRects(monitor.rect, rect);
}

std::vector<PixelRect> PlanCapture(const std::vector<MonitorInfo>& monitors, bool overlay, const PixelRect& rect) {
    std::vector<PixelRect> working;
    working.reserve(monitors.size());
    BudgetPlan plan;
    uint64_t largest = 0;
    for (const MonitorInfo& monitor : monitors) {
        const PixelRect part = CaptureWorkingRect(monitor, overlay, rect);
        working.push_back(part);
        // An empty part costs nothing but stays in the list, so that working[i] still belongs to
        // monitors[i].
        if (part.Empty()) continue;
        const uint64_t bytes = ImageByteSize(part.Width(), part.Height());
        plan.Add(bytes * (overlay ? 2 : 1));
        largest = std::max(largest, bytes);
    }
    // Room for the image composed from these surfaces later: the requested
    // rectangle, or for the overlay at most one monitor's worth.
    if (!overlay) {
        plan.Add(ImageByteSize(rect.Width(), rect.Height()));
    } else {
        plan.Add(largest);
    }
    plan.Check();
    return working;
}

uint64_t PlanCompose(const std::vector<CapturedArea>& entries, const PixelRect& rect) {
    BudgetPlan plan;
    for (const CapturedArea& entry : entries) {
        const uint64_t bytes = ImageByteSize(entry.captured.Width(), entry.captured.Height());
        plan.Add(bytes * (entry.hasDimmedCopy ? 2 : 1));
    }
    // Taken before the composed image is added, so that the caller gets only what the entries
    // hold.
    const uint64_t held = plan.Total();
    plan.Add(ImageByteSize(rect.Width(), rect.Height()));
    plan.Check();
    return held;
}

}  // namespace fw
