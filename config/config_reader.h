#pragma once
// Reading "Fernwick.ini": any file, however damaged, becomes a usable Config.
// A file that cannot be trusted as a whole yields the defaults; inside a good
// file each key that is missing or out of range falls back on its own.
#include <cstddef>
#include <string>
#include <string_view>

#include "config/config.h"

namespace fw {

// The largest configuration file read: 64 Ki UTF-16 code units, mark included.
constexpr size_t kMaxConfigFileBytes = 131072;

// Never throws for file problems and never shows anything.
Config ReadConfigFile(const std::wstring& path);

// What the start reads: an existing file that cannot be opened (a sync or
// backup tool holding it) is tried again, `attempts` times in all with
// `pauseMs` between, about a second by default. `unreadable` tells that it
// still could not be read and the defaults stand in for it, so that the first
// write over it can ask before replacing the user's file.
struct StartConfigRead {
    Config config;
    bool unreadable = false;
    bool missing = false;  // there was no file: a first start
};
StartConfigRead ReadConfigFileAtStart(const std::wstring& path, int attempts = 6, unsigned pauseMs = 200);

// The same rules applied to a file's complete content (byte-order mark first).
Config ParseConfigFileBytes(std::string_view bytes);

}  // namespace fw
