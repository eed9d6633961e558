#include "record/frame_pool.h"

#include <atomic>

namespace fw {

FramePool::FramePool(int32_t width, int32_t height, size_t most) : width_(width), height_(height), most_(most) {}

ImagePtr FramePool::Take() {
    for (const ImagePtr& frame : frames_) {
        if (frame.use_count() == 1) {
            // The worker let it go with a releasing decrement; what it did to
            // the pixels before is seen from here on.
            std::atomic_thread_fence(std::memory_order_acquire);
            return frame;
        }
    }
    ImagePtr frame = CreateImage(width_, height_);
    if (frames_.size() < most_) frames_.push_back(frame);
    return frame;
}

}  // namespace fw
