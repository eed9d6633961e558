/*
 * Turns arrow keys into offsets and tells whether a nudge joins the series before it.
 */
#include "editor/mark_nudge.h"

namespace fw {

bool IsNudgeKey(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

POINT NudgeOffset(WPARAM key, bool shift) {
    const LONG step = shift ? 10 : 1;
    switch (key) {
        case VK_LEFT: return {-step, 0};
        case VK_RIGHT: return {step, 0};
        case VK_UP: return {0, -step};
        case VK_DOWN: return {0, step};
        default: return {0, 0};
    }
}

// Mark 0 stands for no series, so a fresh NudgeSeries is never continued.
bool ContinuesSeries(const NudgeSeries& series, uint32_t mark, uint64_t revision) {
    return mark != 0 && series.mark == mark && series.revision == revision;
}

}  // namespace fw
