// config-writer TARGET FOLDER LENGTH_A LENGTH_B READY: writes two
// configurations to TARGET in turn, B first, until it is killed (or a minute has
// passed), so that a test can terminate it at random moments of a write. After
// the first write it creates the file READY, so that the test need not open
// TARGET (which would make the writer's replace fail) to see it running.
#include <windows.h>

#include <string>

#include "config/config.h"
#include "config/config_writer.h"
#include "helper_main.h"
#include "tests/support/config_alternatives.h"

namespace {

int Run(const std::vector<std::wstring>& args) {
    if (args.size() != 5) return 2;
    const fw::Config configs[2] = {fwtest::ConfigAlternative(args[1], std::stoul(args[3]), L'b'),
                                   fwtest::ConfigAlternative(args[1], std::stoul(args[2]), L'a')};
    const ULONGLONG end = GetTickCount64() + 60000;
    std::wstring error;
    for (unsigned n = 0; GetTickCount64() < end; ++n) {
        if (!fw::WriteConfigFile(configs[n % 2], args[0], error)) return 3;
        if (n == 0) {
            const HANDLE ready = CreateFileW(args[4].c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (ready == INVALID_HANDLE_VALUE) return 4;
            CloseHandle(ready);
        }
    }
    return 0;
}

fwhelper::Mode mode(L"config-writer", &Run);

}  // namespace
