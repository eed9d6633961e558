/*
 * Decides from plain values which review controls are usable and where the picture goes, without
 * touching a window.
 */
#include "output/review_layout.h"

#include <algorithm>

#include "ui/fit_size.h"

namespace fw {

ReviewControlStates ComputeReviewControls(const ReviewFacts& facts) {
    ReviewControlStates states;
    const bool ready = !facts.countdown && !facts.saving;
    states.save = ready && !facts.savedInTask;
    states.saveAs = states.save;
    states.copy = ready;
    states.retryCopy = ready && facts.clipboardPending;
    // Closing stays possible during the countdown, when the output buttons are off.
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
    const SIZE fitted = FitPictureSize(imageWidth, imageHeight, areaWidth, areaHeight, true);
    const int width = fitted.cx;
    const int height = fitted.cy;
    // Integer halving puts an odd spare pixel on the right: a width of 50 in 101 leaves 25 left
    // and 26 right.
    const int left = area.left + (areaWidth - width) / 2;
    const int top = area.top + (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

}  // namespace fw
