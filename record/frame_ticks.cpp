#include "record/frame_ticks.h"

namespace fw {

FrameTick FrameTicks::Next(uint32_t elapsedMs) {
    const uint32_t frame = elapsedMs / periodMs_;
    FrameTick tick;
    if (started_ && frame <= lastFrame_) return tick;  // this period's frame is read already
    tick.read = true;
    tick.missed = started_ ? frame - lastFrame_ - 1 : 0;
    lastFrame_ = frame;
    started_ = true;
    return tick;
}

}  // namespace fw
