#pragma once
// Writing "Fernwick.ini" so that the file on disk is always either the old
// complete file or the new complete file, never a mixture or a fragment.
#include <string>

#include "config/config.h"

namespace fw {

// The complete file content: byte-order mark, "[Fernwick]", "Version=1" and one
// line per key, each line ending in CRLF.
std::wstring ConfigFileText(const Config& config);

// Replaces the file at `path` with `config`. On failure returns false, `error`
// holds the message for the user and the file is unchanged.
bool WriteConfigFile(const Config& config, const std::wstring& path, std::wstring& error);

}  // namespace fw
