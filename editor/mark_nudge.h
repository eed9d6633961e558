#pragma once
// Arrow keys move the selected mark: one picture pixel, ten with Shift. A
// run of them on one mark is one step of the history.
#include <windows.h>

#include <cstdint>

namespace fw {

bool IsNudgeKey(WPARAM key);
// The offset an arrow key moves by; 0, 0 for any other key.
POINT NudgeOffset(WPARAM key, bool shift);

// The last nudge: which mark it moved and the document's revision it left.
// The next nudge joins it while nothing else has happened in between.
struct NudgeSeries {
    uint32_t mark = 0;
    uint64_t revision = 0;
};
bool ContinuesSeries(const NudgeSeries& series, uint32_t mark, uint64_t revision);

}  // namespace fw
