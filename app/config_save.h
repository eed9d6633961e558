#pragma once
// The program's own writes of its configuration file: every caller that
// replaces "Fernwick.ini" while running goes through here.
#include <windows.h>

#include <string>

#include "config/config.h"

namespace fw {

struct App;

// When the file existed at start but could not be read, asks (owned by
// `owner`) whether to replace it; true when it may be written.
bool ConfirmConfigOverwrite(App& app, HWND owner);

// Writes `config` to the program's configuration file without asking: for a
// caller that has asked first, before changing anything else.
bool WriteConfirmedConfigFile(App& app, const Config& config, std::wstring& error);

// Asks as ConfirmConfigOverwrite does, then writes. On failure or refusal
// returns false with `error` set (empty when the user declined and nothing
// needs to be reported).
bool SaveConfigFile(App& app, const Config& config, HWND owner, std::wstring& error);

}  // namespace fw
