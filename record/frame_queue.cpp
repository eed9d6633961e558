/*
 * A bounded queue under one mutex, with a condition variable that wakes Pop. Closing is final:
 * pushes are refused from then on, while Pop drains what is left before it returns false.
 */
#include "record/frame_queue.h"

#include <algorithm>

namespace fw {

size_t FrameQueueCapacity(uint64_t frameBytes) {
    constexpr uint64_t kQueueBytes = 64ull << 20;
    constexpr uint64_t kMostFrames = 8;
    const uint64_t fit = frameBytes ? kQueueBytes / frameBytes : kMostFrames;
    // A frame of 1,920,000 bytes would fit 34 times and is cut to 8; one above 64 MiB gives 0,
    // raised to 1 so that the queue can still take a frame.
    return size_t(std::clamp<uint64_t>(fit, 1, kMostFrames));
}

bool FrameQueue::Full() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_ || frames_.size() >= capacity_;
}

bool FrameQueue::TryPush(QueuedFrame frame) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_ || frames_.size() >= capacity_) return false;
        frames_.push_back(std::move(frame));
    }
    ready_.notify_one();
    return true;
}

bool FrameQueue::Pop(QueuedFrame& frame) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || !frames_.empty(); });
    // Empty here means closed, as the wait ends for nothing else.
    if (frames_.empty()) return false;
    frame = std::move(frames_.front());
    frames_.pop_front();
    return true;
}

void FrameQueue::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    ready_.notify_all();
}

void FrameQueue::Abandon() {
    // Declared outside the lock's scope, so the frames are released after the mutex is.
    std::deque<QueuedFrame> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(frames_);
    }
    ready_.notify_all();
}

}  // namespace fw
