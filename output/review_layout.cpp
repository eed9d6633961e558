#include "output/review_layout.h"

#include <algorithm>

namespace fw {

ReviewControlStates ComputeReviewControls(const ReviewFacts& facts) {
    ReviewControlStates states;
    const bool ready = !facts.countdown && !facts.saving;
    states.save = ready && !facts.savedInTask;
    states.saveAs = states.save;
    states.copy = ready;
    states.retryCopy = ready && facts.clipboardPending;
    states.close = !facts.saving;
    states.withdrawExitVisible = facts.saving && facts.exitRequested;
    return states;
}

RECT PreviewDestination(const RECT& area, int imageWidth, int imageHeight) {
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    if (imageWidth <= 0 || imageHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) {
        return {area.left, area.top, area.left, area.top};
    }
    const double scale = std::min(static_cast<double>(areaWidth) / imageWidth,
                                  static_cast<double>(areaHeight) / imageHeight);
    const int width = static_cast<int>(imageWidth * scale);
    const int height = static_cast<int>(imageHeight * scale);
    const int left = area.left + (areaWidth - width) / 2;
    const int top = area.top + (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

}  // namespace fw
