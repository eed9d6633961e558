#pragma once
// One PNG save: what to write where, and what became of it.
#include <cstdint>
#include <string>

#include "capture/image.h"

namespace fw {

struct SaveRequest {
    uint64_t sequence = 0;  // the capture result being saved; also names the temporary file
    ImagePtr image;         // read only
    std::wstring target;    // full path of the wanted PNG file, ending in ".png"
    bool replace = false;   // an existing file at target may be replaced
    bool autoNumber = false;  // on a collision try name_001 ... name_999; never replaces then
};

struct SaveOutcome {
    uint64_t sequence = 0;
    bool published = false;  // the PNG now exists under path
    bool uncertain = false;  // the final move failed on a network target: the file may exist
    std::wstring path;       // the name actually used, or the candidate whose move failed
    std::wstring error;      // empty on success, else the complete message for the user
};

}  // namespace fw
