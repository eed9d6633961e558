/*
 * Derives recorded time from caller-supplied ticks, subtracting finished pauses and standing still
 * during an open one.
 */
#include "record/recording_clock.h"

namespace fw {

void RecordingClock::Start(uint32_t now) {
    start_ = now;
    pausedTotal_ = 0;
    paused_ = false;
}

void RecordingClock::Pause(uint32_t now) {
    if (paused_) return;
    paused_ = true;
    pauseStart_ = now;
}

void RecordingClock::Resume(uint32_t now) {
    if (!paused_) return;
    paused_ = false;
    pausedTotal_ += now - pauseStart_;
}

uint32_t RecordingClock::Elapsed(uint32_t now) const {
    const uint32_t until = paused_ ? pauseStart_ : now;
    // Started at 1000, paused from 4000 to 6000: at 7000 this gives 4000.
    return until - start_ - pausedTotal_;
}

}  // namespace fw
