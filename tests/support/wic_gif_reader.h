#pragma once
// Decodes an animated GIF with the Windows Imaging Component's own decoder,
// for checking what the program wrote. The calling thread must have COM.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fwtest {

struct DecodedGifImage {
    int left = 0, top = 0, width = 0, height = 0;  // the image descriptor's rectangle
    int delay = -1;                                 // hundredths; -1 without graphic control
    int disposal = -1;
    std::vector<uint8_t> bgra;  // the image's own pixels, top-down, stride width × 4
};

struct DecodedGif {
    HRESULT hr = E_FAIL;  // S_OK only when every image could be decoded
    bool isGif = false;
    int width = 0, height = 0;  // logical screen
    bool loopsForever = false;  // NETSCAPE2.0 block with loop count 0
    std::vector<DecodedGifImage> images;
};

DecodedGif ReadGifWithWic(const std::string& bytes);

// The picture shown after each image, each drawn over the one before
// ("do not dispose"), top-down BGRA of the logical screen's size.
std::vector<std::vector<uint8_t>> ComposeGifFrames(const DecodedGif& gif);

}  // namespace fwtest
