/*
 * Encodes the changed part of each frame into a waiting buffer, which goes out behind its control
 * block once the next change or the end settles its delay. Frames must come in time order, with
 * Finish last.
 */
#include "record/gif_frame_encoder.h"

#include <algorithm>
#include <stdexcept>

#include "record/frame_difference.h"
#include "record/gif_blocks.h"

namespace fw {

uint32_t ToHundredths(uint32_t ms) { return (ms + 5) / 10; }

GifFrameEncoder::GifFrameEncoder(int32_t width, int32_t height, std::vector<uint8_t>& out)
    : width_(width), height_(height) {
    // GIF stores both sizes in 16 bits.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) throw std::runtime_error("gif size");
    AppendGifHeader(out, width, height);
    AppendLoopForever(out);
}

void GifFrameEncoder::FlushPending(uint32_t untilHundredths, std::vector<uint8_t>& out) {
    if (pending_.empty()) return;
    // The inner min stops the unsigned difference from wrapping; the outer one fits the 16-bit
    // field. Frames at 67, 134 and 200 ms become 7, 13 and 20, giving delays of 6 and 7.
    const uint32_t delay = std::min<uint32_t>(untilHundredths - std::min(untilHundredths, pendingHundredths_), 0xFFFF);
    AppendFrameControl(out, uint16_t(delay));
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

bool GifFrameEncoder::AddFrame(const ImagePtr& frame, uint32_t timeMs, std::vector<uint8_t>& out) {
    if (!frame || frame->width != width_ || frame->height != height_) throw std::runtime_error("gif frame size");
    PixelRect changed{0, 0, width_, height_};
    if (previous_) {
        changed = ChangedRect(*previous_, *frame);
        // pending_ and its start time stay untouched, so the waiting image's delay keeps growing.
        if (changed.Empty()) return false;
    }
    const uint32_t now = ToHundredths(timeMs);
    // Must come before AppendImage, which appends to pending_ and needs it empty.
    FlushPending(now, out);
    IndexPixels(*frame, changed, indexed_, scratch_);
    AppendImage(pending_, changed, indexed_);
    pendingHundredths_ = now;
    previous_ = frame;
    ++images_;
    return true;
}

void GifFrameEncoder::Finish(uint32_t endMs, std::vector<uint8_t>& out) {
    FlushPending(ToHundredths(endMs), out);
    AppendGifTrailer(out);
    previous_.reset();
}

}  // namespace fw
