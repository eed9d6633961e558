#pragma once
// The two configurations the crash test's writer process alternates between;
// the test and the helper process must build exactly the same ones.
#include <string>

#include "config/config.h"

namespace fwtest {

inline fw::Config ConfigAlternative(const std::wstring& folder, size_t identityLength, wchar_t letter) {
    fw::Config config;
    config.Folder = folder;
    config.Identity.assign(identityLength, letter);
    return config;
}

}  // namespace fwtest
