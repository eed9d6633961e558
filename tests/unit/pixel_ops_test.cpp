/*
 * Checks the pixel loops that dim a picture and make it opaque. Every dimming kernel the machine
 * can run goes through the same two tests and is compared with the plain arithmetic of Dimmed():
 * once over all colours, once over short unaligned runs with guard bytes around them. ForceOpaque
 * gets the same guard-byte treatment.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "capture/pixel_ops.h"

namespace {

using DimKernel = void (*)(const uint8_t*, uint8_t*, size_t);

std::vector<std::pair<const char*, DimKernel>> DimKernels() {
    std::vector<std::pair<const char*, DimKernel>> kernels = {{"chosen", &fw::DimPixels},
                                                              {"portable", &fw::DimPixelsPortable}};
#if defined(__i386__) || defined(__x86_64__)
    // Asked at run time, because a build for x86 may still run on a CPU without these
    // instructions, where calling the kernel would fault.
    if (fw::CpuHasSse2()) kernels.push_back({"sse2", &fw::DimPixelsSse2});
#endif
    return kernels;
}

// The reference result: each colour channel becomes 45 percent, rounded down, and the source alpha
// is replaced by 255. White, 0xFFFFFFFF, gives 0xFF727272, since 255 * 45 / 100 is 114.
uint32_t Dimmed(uint32_t pixel) {
    auto dim = [](uint32_t v) { return (v * 45) / 100; };
    return 0xFF000000u | dim((pixel >> 16) & 0xFF) << 16 | dim((pixel >> 8) & 0xFF) << 8 | dim(pixel & 0xFF);
}

TEST(DimChannel, KnownValues) {
    EXPECT_EQ(fw::DimChannel(0), 0);
    EXPECT_EQ(fw::DimChannel(100), 45);
    EXPECT_EQ(fw::DimChannel(255), 114);
}

TEST(DimPixels, EveryColourIsDimmedExactly) {
    // All 2^24 colours, each with a different alpha, so that every channel
    // value meets every neighbour value: a carry between channels would show.
    std::vector<uint32_t> source(size_t(1) << 24);
    // The index fills the low 24 bits as the colour, and the top byte of the product becomes the
    // alpha: pixel 1 is 0x9E000001.
    for (uint32_t i = 0; i < source.size(); ++i) source[i] = i | ((i * 2654435761u) & 0xFF000000u);
    std::vector<uint32_t> target(source.size());
    for (const auto& [name, kernel] : DimKernels()) {
        SCOPED_TRACE(name);
        // Refilled for each kernel, so a skipped pixel cannot pass on the previous kernel's
        // result. The filler's alpha of 0x12 never matches the expected 0xFF.
        std::fill(target.begin(), target.end(), 0x12345678u);
        kernel(reinterpret_cast<const uint8_t*>(source.data()), reinterpret_cast<uint8_t*>(target.data()),
               source.size());
        size_t wrong = 0;
        for (uint32_t i = 0; i < source.size(); ++i) {
            // Counts every mismatch but prints only the first five.
            if (target[i] != Dimmed(source[i]) && wrong++ < 5) {
                ADD_FAILURE() << std::hex << "pixel " << source[i] << " gave " << target[i];
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(DimPixels, OddLengthsAndInPlaceTouchNothingElse) {
    for (const auto& [name, kernel] : DimKernels()) {
        for (size_t count = 0; count <= 19; ++count) {
            SCOPED_TRACE(std::string(name) + " count " + std::to_string(count));
            // Guard pixels on both sides and an odd byte offset for unaligned access.
            std::vector<uint8_t> buffer((count + 2) * 4 + 1, 0xAB);
            // Skips the odd byte and one guard pixel, so 5 bytes lie before the run and 4 after
            // it.
            uint8_t* pixels = buffer.data() + 1 + 4;
            for (size_t i = 0; i < count * 4; ++i) pixels[i] = uint8_t(i * 37 + 11);
            // Copied before the kernel runs, since working in place overwrites the input.
            std::vector<uint8_t> expected(pixels, pixels + count * 4);
            for (size_t i = 0; i < count; ++i) {
                uint32_t p;
                std::memcpy(&p, &expected[i * 4], 4);
                p = Dimmed(p);
                std::memcpy(&expected[i * 4], &p, 4);
            }
            kernel(pixels, pixels, count);  // in place
            EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + count * 4), expected);
            for (size_t i = 0; i < 5; ++i) EXPECT_EQ(buffer[i], 0xAB);
            for (size_t i = 5 + count * 4; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAB);
        }
    }
}

TEST(ForceOpaque, SetsOnlyAlphaOfExactlyTheGivenPixels) {
    // Counts from 0 to 19 cover every remainder of a four-pixel step, and a count of 0 must write
    // nothing.
    for (size_t count = 0; count <= 19; ++count) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> buffer((count + 2) * 4 + 3, 0x5A);
        uint8_t* pixels = buffer.data() + 3 + 4;
        for (size_t i = 0; i < count * 4; ++i) pixels[i] = uint8_t(i * 13);
        std::vector<uint8_t> expected(pixels, pixels + count * 4);
        // Alpha is the fourth byte of each pixel; the other three must keep their values.
        for (size_t i = 0; i < count; ++i) expected[i * 4 + 3] = 0xFF;
        fw::ForceOpaque(pixels, count);
        EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + count * 4), expected);
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(buffer[i], 0x5A);
        for (size_t i = 7 + count * 4; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x5A);
    }
}

}  // namespace
