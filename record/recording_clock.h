#pragma once
// The recorded time of a recording: milliseconds since its start less the
// time spent paused. Tick counts wrap after 49 days; differences stay right.
#include <cstdint>

namespace fw {

class RecordingClock {
public:
    void Start(uint32_t now);
    void Pause(uint32_t now);
    void Resume(uint32_t now);
    bool Paused() const { return paused_; }
    uint32_t Elapsed(uint32_t now) const;

private:
    uint32_t start_ = 0;
    uint32_t pausedTotal_ = 0;
    uint32_t pauseStart_ = 0;
    bool paused_ = false;
};

}  // namespace fw
