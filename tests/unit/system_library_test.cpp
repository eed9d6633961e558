// System libraries loaded at run time come from the system folder only.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/system_functions.h"
#include "app/unique_handle.h"

namespace {

// fw_planted_library.dll sits beside this test program only: the plain search
// order finds it there, as it would find a planted shcore.dll beside a
// portable program on a system whose shcore is not in the system folder.
TEST(LoadSystemLibrary, NeverTakesALibraryFromTheProgramsFolder) {
    // Before anything loads the planted library: a module already loaded is
    // found by its name whatever the search order.
    for (const bool searchFlag : {true, false}) {
        SCOPED_TRACE(searchFlag ? "system-folder flag" : "full system path");
        const fw::UniqueModule planted(fw::LoadSystemLibrary(L"fw_planted_library.dll", searchFlag));
        EXPECT_FALSE(planted);
        const fw::UniqueModule shcore(fw::LoadSystemLibrary(L"shcore.dll", searchFlag));
        EXPECT_TRUE(shcore);
        EXPECT_NE(GetProcAddress(shcore.get(), "GetDpiForMonitor"), nullptr);
    }
    const fw::UniqueModule chosen(fw::LoadSystemLibrary(L"fw_planted_library.dll"));
    EXPECT_FALSE(chosen);
    // The plain search order does find it: the case above is a real one.
    const fw::UniqueModule plain(LoadLibraryW(L"fw_planted_library.dll"));
    EXPECT_TRUE(plain) << "the planted library is not beside the test program";
}

}  // namespace
