#pragma once
// The blocks of a GIF89a file, appended to a byte buffer.
#include <cstdint>
#include <vector>

#include "capture/pixel_rect.h"
#include "record/colour_palette.h"

namespace fw {

// Signature and logical screen, without a global colour table.
void AppendGifHeader(std::vector<uint8_t>& out, int32_t width, int32_t height);
// The application extension that makes viewers loop forever.
void AppendLoopForever(std::vector<uint8_t>& out);
// Graphic control: shown for delay hundredths of a second, left in place for
// the next image to draw over ("do not dispose"), no transparency.
void AppendFrameControl(std::vector<uint8_t>& out, uint16_t delayHundredths);
// Image descriptor at rect, local colour table and LZW data.
void AppendImage(std::vector<uint8_t>& out, const PixelRect& rect, const IndexedPixels& pixels);
void AppendGifTrailer(std::vector<uint8_t>& out);

}  // namespace fw
