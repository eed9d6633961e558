/*
 * Computes pixel rectangles for a recording's control window and frame from a DPI alone, creating
 * no windows.
 */
#include "record/record_layout.h"

#include "scroll/status_placement.h"

namespace fw {

RecordControlLayout RecordControlLayoutFor(int32_t dpi) {
    RecordControlLayout layout;
    layout.size = {Scaled(330, dpi), Scaled(80, dpi)};
    layout.text = ScaledBox(12, 8, 306, 24, dpi);
    // Unscaled, the buttons start at 12, 117 and 222, 9 apart; the last ends at 318, level with
    // the text.
    for (int i = 0; i < 3; ++i) layout.buttons[i] = ScaledBox(12 + 105 * i, 40, 96, 30, dpi);
    return layout;
}

int32_t RecordFrameThickness(int32_t dpi) { return Scaled(2, dpi < 96 ? 96 : dpi); }

PixelRect RecordFrameOuter(const PixelRect& area, int32_t dpi) {
    const int32_t t = RecordFrameThickness(dpi);
    return {area.left - t, area.top - t, area.right + t, area.bottom + t};
}

}  // namespace fw
