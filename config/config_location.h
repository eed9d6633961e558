#pragma once
// Where "Fernwick.ini" lives: beside the executable when that folder can be
// written (portable use), else in the user's local application-data folder.
#include <string>

namespace fw {

// Full path of the INI file for this run. Throws std::runtime_error
// "configuration directory unavailable" when neither folder can be found.
std::wstring ResolveConfigPath();

// The same decision for an executable living in `executableDirectory`.
std::wstring ResolveConfigPathFor(const std::wstring& executableDirectory);

// The per-user folder (…\AppData\Local\Fernwick), created if missing.
std::wstring PerUserConfigDirectory();

}  // namespace fw
