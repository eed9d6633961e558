#pragma once
// The texts a recording shows: its status line and the name of its file.
#include <cstdint>
#include <string>

#include "config/file_name_pattern.h"

namespace fw {

// "录制中 00:07 · 105 帧 · 约 1.2 MB", with "已暂停" while paused and the
// frames dropped so far when there are any.
std::wstring RecordStatusText(uint32_t elapsedMs, uint32_t frames, uint64_t bytes, uint32_t dropped, bool paused);

// "约 1.2 MB", "约 340 KB": the file's size so far.
std::wstring ApproximateSizeText(uint64_t bytes);

// The pattern's file name with the mode word "gif", its ".png" (which the
// expansion always ends in) turned into ".gif". Throws as ExpandPattern does.
std::wstring GifFileName(const std::wstring& pattern, PatternValues values);

}  // namespace fw
