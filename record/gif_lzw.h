#pragma once
// The variable-length LZW code stream of one GIF image: the minimum code size
// byte, the codes packed into sub-blocks of at most 255 bytes, and the empty
// block that ends them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

// The smallest code size a GIF image with paletteSize colours may declare
// (at least 2, as the format requires).
int LzwMinimumCodeSize(size_t paletteSize);

// Appends the image data for indices, each below 1 << minCodeSize.
void AppendLzwImageData(std::vector<uint8_t>& out, const uint8_t* indices, size_t count, int minCodeSize);

}  // namespace fw
