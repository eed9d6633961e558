/*
 * Picks the mode named by the first argument and returns its result; a missing name gives 64, an
 * unknown one 65.
 */
#include "helper_main.h"

#include <windows.h>

#include <map>

namespace fwhelper {
namespace {
// Built on first use, so a Mode constructed during another file's static initialisation finds the
// map ready.
std::map<std::wstring, ModeFunction>& Modes() {
    static std::map<std::wstring, ModeFunction> modes;
    return modes;
}
}  // namespace

Mode::Mode(const wchar_t* name, ModeFunction function) { Modes()[name] = function; }

}  // namespace fwhelper

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 64;
    const auto found = fwhelper::Modes().find(argv[1]);
    if (found == fwhelper::Modes().end()) return 65;
    std::vector<std::wstring> args(argv + 2, argv + argc);
    return found->second(args);
}
