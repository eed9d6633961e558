#pragma once
// Whole-surface pixel loops of a capture: making every pixel opaque and the
// darkened copy behind the selection overlay. Both run over every captured
// pixel of every region capture, so they have vector kernels.
#include <cstddef>
#include <cstdint>

namespace fw {

// The overlay's darkening of one colour channel: floor(v × 45 / 100).
constexpr uint8_t DimChannel(uint8_t value) { return static_cast<uint8_t>(value * 45u / 100u); }

// Sets byte 3 (alpha) of each of pixelCount BGRA pixels to 255.
void ForceOpaque(uint8_t* bits, size_t pixelCount);

// target = source with blue, green and red each DimChannel'ed and alpha 255.
// source and target may be the same buffer but must not otherwise overlap.
void DimPixels(const uint8_t* source, uint8_t* target, size_t pixelCount);

// The kernels DimPixels chooses from, open for exhaustive checks.
void DimPixelsPortable(const uint8_t* source, uint8_t* target, size_t pixelCount);
#if defined(__i386__) || defined(__x86_64__)
void DimPixelsSse2(const uint8_t* source, uint8_t* target, size_t pixelCount);
bool CpuHasSse2();
#endif

}  // namespace fw
