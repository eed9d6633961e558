#pragma once
// The frames a recording reads the screen into, used again once the queue
// and the encoder have let them go: a new 800×600 frame on every tick costs
// more in allocation and first touches of its pages than the copy into it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/image.h"

namespace fw {

class FramePool {
public:
    FramePool() = default;
    // Keeps at most `most` frames of the size for use again.
    FramePool(int32_t width, int32_t height, size_t most);

    // A frame of the size with undefined pixels that nobody else holds: one
    // let go before, or a new one (kept for later while fewer than `most`
    // are). Throws as CreateImage does.
    ImagePtr Take();

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t most_ = 0;
    std::vector<ImagePtr> frames_;
};

}  // namespace fw
