#pragma once
// The frames between the screen reads on the UI thread and the encoder's
// worker: bounded, so that a slow encoder makes the reader drop frames
// instead of holding them without end. Each frame's pixels are charged to the
// pixel budget while they wait.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "capture/image.h"

namespace fw {

struct QueuedFrame {
    ImagePtr image;
    uint32_t timeMs = 0;  // recorded time of the read
};

// How many frames of this many bytes may wait: enough to ride out a slow
// frame or two, never more than 64 MiB.
size_t FrameQueueCapacity(uint64_t frameBytes);

class FrameQueue {
public:
    explicit FrameQueue(size_t capacity) : capacity_(capacity) {}

    // Whether a frame offered now would be refused: the reader checks before
    // it spends a screen read on it.
    bool Full() const;
    // False, and the frame is let go, when the queue is full or closed.
    bool TryPush(QueuedFrame frame);
    // Waits for the next frame; false once the queue is closed and empty.
    bool Pop(QueuedFrame& frame);
    // No more frames come; the waiting ones are still handed out.
    void Close();
    // Drops the waiting frames as well.
    void Abandon();

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<QueuedFrame> frames_;
    size_t capacity_;
    bool closed_ = false;
};

}  // namespace fw
