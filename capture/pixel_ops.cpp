/*
 * Dims 32-bit pixels to 45 percent with opaque alpha, and forces alpha to 255 without touching
 * colour. DimPixels and ForceOpaque pick the SSE2 routine when the processor has it and the
 * portable one otherwise. Both dimming routes give the same bytes, because each multiplier yields
 * the exact floor for all channel values. The SSE2 loops leave their last few pixels to the
 * portable code.
 */
#include "capture/pixel_ops.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <windows.h>
#include <emmintrin.h>
#endif

namespace fw {

namespace {

// floor(v × 45 / 100) == (v × 461) >> 10 for every v in 0..255: 461/1024
// exceeds 0.45 by less than 1/(20 × 255), and v × 45 / 100 is always a
// multiple of 1/20, so the excess never reaches the next integer.
constexpr uint64_t kDimMultiplier = 461;
// For v = 255: 255 × 461 = 117555, and shifted right by 10 that is 114, the floor of 114.75.
constexpr int kDimShift = 10;

// The same ratio for the 16-bit high-half multiply: (v × 29493) >> 16.
constexpr uint16_t kDimMultiplierHigh16 = 29493;

// Green moves from bit 8 to 21 and red from bit 16 to 42. After scaling, shifts of 10, 23 and 36
// bring the lanes back to their places, and the masks drop fraction bits of the neighbouring
// lanes. Pure green 0x00FF00 becomes 0xFF007200.
inline uint32_t DimPixelValue(uint32_t pixel) {
    // Blue, green and red spread into 21-bit lanes of one 64-bit word, so a
    // single multiply scales all three (each product stays below 2^17).
    const uint64_t lanes = uint64_t(pixel & 0x0000FFu) | (uint64_t(pixel & 0x00FF00u) << 13) |
                           (uint64_t(pixel & 0xFF0000u) << 26);
    const uint64_t scaled = lanes * kDimMultiplier;
    return static_cast<uint32_t>(((scaled >> kDimShift) & 0x0000FFu) | ((scaled >> (kDimShift + 13)) & 0x00FF00u) |
                                 ((scaled >> (kDimShift + 26)) & 0xFF0000u)) |
           0xFF000000u;
}

void ForceOpaquePortable(uint8_t* bits, size_t pixelCount) {
    // Alpha is the fourth byte of a BGRA pixel.
    for (size_t i = 0; i < pixelCount; ++i) bits[i * 4 + 3] = 0xFF;
}

// Ties the 16-bit multiplier to the same result at the top of the range: 7520715 >> 16 is 114.
static_assert(kDimMultiplierHigh16 * 255u >> 16 == 114);

}  // namespace

// Each pixel is read whole before it is written, so source and target may be the same buffer.
void DimPixelsPortable(const uint8_t* source, uint8_t* target, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, source + i * 4, 4);
        pixel = DimPixelValue(pixel);
        std::memcpy(target + i * 4, &pixel, 4);
    }
}

#if defined(__i386__) || defined(__x86_64__)

bool CpuHasSse2() {
#if defined(__x86_64__)
    // SSE2 is part of the x86-64 baseline, so there is nothing to ask.
    return true;
#else
    // Asked once and remembered, since the answer cannot change while the process runs.
    static const bool has = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
    return has;
#endif
}

// The attribute enables SSE2 for this function alone, so on 32-bit builds it may only be called
// after CpuHasSse2 has returned true.
__attribute__((target("sse2"))) void DimPixelsSse2(const uint8_t* source, uint8_t* target, size_t pixelCount) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(kDimMultiplierHigh16));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    size_t i = 0;
    for (; i + 8 <= pixelCount; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4 + 16));
        // Interleaving with zero widens the bytes to 16 bits; the high-half multiply then equals a
        // multiply followed by >> 16.
        const __m128i a0 = _mm_mulhi_epu16(_mm_unpacklo_epi8(a, zero), factor);
        const __m128i a1 = _mm_mulhi_epu16(_mm_unpackhi_epi8(a, zero), factor);
        const __m128i b0 = _mm_mulhi_epu16(_mm_unpacklo_epi8(b, zero), factor);
        const __m128i b1 = _mm_mulhi_epu16(_mm_unpackhi_epi8(b, zero), factor);
        // Scaled values are at most 114, so the saturating pack never clips. The OR replaces the
        // alpha that was scaled along with the colours.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i * 4), _mm_or_si128(_mm_packus_epi16(a0, a1), alpha));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i * 4 + 16),
                         _mm_or_si128(_mm_packus_epi16(b0, b1), alpha));
    }
    // Handles the remaining 0 to 7 pixels: of 19, the loop does 16 and this call 3.
    DimPixelsPortable(source + i * 4, target + i * 4, pixelCount - i);
}

namespace {
__attribute__((target("sse2"))) void ForceOpaqueSse2(uint8_t* bits, size_t pixelCount) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    size_t i = 0;
    for (; i + 8 <= pixelCount; i += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(bits + i * 4);
        // OR with the alpha mask leaves the colour bytes unchanged.
        _mm_storeu_si128(p, _mm_or_si128(_mm_loadu_si128(p), alpha));
        _mm_storeu_si128(p + 1, _mm_or_si128(_mm_loadu_si128(p + 1), alpha));
    }
    ForceOpaquePortable(bits + i * 4, pixelCount - i);
}
}  // namespace

void DimPixels(const uint8_t* source, uint8_t* target, size_t pixelCount) {
    if (CpuHasSse2()) {
        DimPixelsSse2(source, target, pixelCount);
    } else {
        DimPixelsPortable(source, target, pixelCount);
    }
}

void ForceOpaque(uint8_t* bits, size_t pixelCount) {
    if (CpuHasSse2()) {
        ForceOpaqueSse2(bits, pixelCount);
    } else {
        ForceOpaquePortable(bits, pixelCount);
    }
}

#else

void DimPixels(const uint8_t* source, uint8_t* target, size_t pixelCount) {
    DimPixelsPortable(source, target, pixelCount);
}

void ForceOpaque(uint8_t* bits, size_t pixelCount) { ForceOpaquePortable(bits, pixelCount); }

#endif

}  // namespace fw
