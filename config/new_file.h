#pragma once
// Creating a file that must not exist yet, with its whole content on disk
// before the call returns.
#include <cstdint>
#include <string>

namespace fw {

// Creates `path` new, writes `size` bytes, flushes and closes it. On failure
// returns false with the Windows last-error code set, and no file is left.
bool WriteNewFile(const std::wstring& path, const void* data, uint32_t size);

}  // namespace fw
