#pragma once
#include <string>
#include <vector>

namespace fw {

struct StartMode {
    bool selfTest = false;
    std::wstring selfTestFolder;
    bool tray = false;
    bool smokeTest = false;
};

// Only the first argument after the program name counts, compared exactly.
StartMode ParseStartMode(const std::vector<std::wstring>& argumentsAfterProgram);

// The arguments of this process's command line, without the program name.
std::vector<std::wstring> ProcessArguments();

}  // namespace fw
