#pragma once
// Shared data for the configuration tests: UTF-16 file images, random valid
// configurations and the promises every configuration read from a file keeps.
#include <random>
#include <string>
#include <string_view>

#include "config/config.h"

namespace fwtest {

// The bytes of a UTF-16LE file with the byte-order mark followed by `text`.
std::string Utf16File(std::wstring_view text);
// The bytes of `text` as UTF-16LE without a mark.
std::string Utf16Bytes(std::wstring_view text);

// A configuration that the reader keeps unchanged: texts without surrounding
// blanks or line feeds, a valid folder and pattern, unique valid hotkeys and a
// fixed region that is either consistent or entirely unset.
fw::Config RandomValidConfig(std::mt19937& random);

// An empty string when `config` keeps every promise of the reader, else a
// description of the first broken one.
std::string BrokenReaderPromise(const fw::Config& config);

}  // namespace fwtest
