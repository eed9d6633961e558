#pragma once
// Which ticks of the frame timer read a frame, and which frames were missed.
// Frame k of a recording belongs to the k-th frame period of recorded time.
// The timer ticks twice a period, so that a timer that runs a little slow
// (Windows rounds its intervals up to the system tick) still lands in every
// period; a tick reads when its period's frame has not been read yet. A
// period that passed without any read (the program was busy, or the timer
// came late) is a missed frame: it counts as dropped, like a frame the
// encoder had no room for.
#include <cstdint>

namespace fw {

struct FrameTick {
    bool read = false;     // this tick reads a frame
    uint32_t missed = 0;   // periods since the previous read that got none
};

class FrameTicks {
public:
    FrameTicks() = default;
    explicit FrameTicks(uint32_t periodMs) : periodMs_(periodMs ? periodMs : 1) {}
    uint32_t TimerMs() const { return periodMs_ / 2 ? periodMs_ / 2 : 1; }
    // A tick at elapsedMs of recorded time (pauses left out, never going back).
    FrameTick Next(uint32_t elapsedMs);
    // The next tick reads and nothing before it counts as missed: for a time
    // in which reading was held back on purpose (the give-up question).
    void Restart() { started_ = false; }

private:
    uint32_t periodMs_ = 67;
    uint32_t lastFrame_ = 0;
    bool started_ = false;
};

}  // namespace fw
