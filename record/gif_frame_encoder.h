#pragma once
// An animated GIF built frame by frame as a recording goes: a frame equal to
// the one before only adds to the time the last image stays; a changed frame
// becomes one image of the smallest rectangle that changed, drawn over the
// picture so far. Each image's delay is known only when the next change (or
// the end) comes, so one encoded image waits; everything else is handed out
// as soon as it is made.
#include <cstdint>
#include <vector>

#include "capture/image.h"
#include "record/colour_palette.h"

namespace fw {

class GifFrameEncoder {
public:
    // Appends the file's header and its loop block to out.
    GifFrameEncoder(int32_t width, int32_t height, std::vector<uint8_t>& out);

    // A frame of the recording's size read at timeMs of recorded time (pauses
    // left out, never before the previous frame's). The encoder keeps the
    // image to compare the next one with: it must not change afterwards.
    // Appends to out whatever became final; returns whether the frame changed anything.
    bool AddFrame(const ImagePtr& frame, uint32_t timeMs, std::vector<uint8_t>& out);

    // The last image is shown until endMs; appends it and the trailer.
    void Finish(uint32_t endMs, std::vector<uint8_t>& out);

    uint32_t ImagesWritten() const { return images_; }  // final or waiting

private:
    void FlushPending(uint32_t untilHundredths, std::vector<uint8_t>& out);

    int32_t width_;
    int32_t height_;
    ImagePtr previous_;
    IndexedPixels indexed_;
    PaletteScratch scratch_;
    std::vector<uint8_t> pending_;  // descriptor, colour table and data of the waiting image
    uint32_t pendingHundredths_ = 0;
    uint32_t images_ = 0;
};

// Recorded milliseconds as the hundredths the delays are counted in; each
// delay is the difference of two such values, so rounding never accumulates.
uint32_t ToHundredths(uint32_t ms);

}  // namespace fw
