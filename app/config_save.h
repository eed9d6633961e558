#pragma once
// The program's own writes of its configuration file: every caller that
// replaces "Fernwick.ini" while running goes through here.
#include <windows.h>

#include <string>

#include "config/config.h"

namespace fw {

struct App;

// Writes `config` to the program's configuration file. `owner` owns any
// question asked first. On failure or refusal returns false with `error` set
// (empty when the user declined and nothing needs to be reported).
bool SaveConfigFile(App& app, const Config& config, HWND owner, std::wstring& error);

}  // namespace fw
