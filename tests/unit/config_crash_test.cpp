#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "config/config.h"
#include "config/config_reader.h"
#include "config/config_writer.h"
#include "support/config_alternatives.h"
#include "support/test_support.h"

namespace {

std::string TextBytes(const fw::Config& config) {
    const std::wstring text = fw::ConfigFileText(config);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

bool IsDigits(std::wstring_view text) {
    return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring_view::npos;
}

// Terminating the writer at any moment leaves the old or the new complete file
// under the configuration's name; an interrupted write leaves at most a
// temporary file of its own name, which the reader never looks at.
TEST(ConfigCrash, KilledWriterLeavesACompleteOldOrNewFile) {
    const std::wstring helper = fwtest::EnvVar(L"FW_HELPER");
    if (helper.empty()) GTEST_SKIP() << "FW_HELPER is not set";
    ASSERT_TRUE(fwtest::FileExists(helper)) << "fw_test_helper.exe is not built";

    fwtest::TempDir dir, signals;
    const std::wstring path = dir / L"Fernwick.ini";
    const std::wstring ready = signals / L"ready";
    const std::wstring folder = L"D:\\crash test";
    constexpr size_t kLengthA = 300, kLengthB = 30000;
    const fw::Config a = fwtest::ConfigAlternative(folder, kLengthA, L'a');
    const fw::Config b = fwtest::ConfigAlternative(folder, kLengthB, L'b');
    const std::string bytesA = TextBytes(a), bytesB = TextBytes(b);

    std::mt19937 random(20240305);
    constexpr int kKills = 50;
    int interrupted = 0;
    for (int round = 0; round < kKills; ++round) {
        std::wstring error;
        ASSERT_TRUE(fw::WriteConfigFile(a, path, error));
        DeleteFileW(ready.c_str());
        fwtest::Process writer(helper, L"config-writer \"" + path + L"\" \"" + folder + L"\" " +
                                           std::to_wstring(kLengthA) + L" " + std::to_wstring(kLengthB) + L" \"" +
                                           ready + L"\"");
        ASSERT_TRUE(writer.started());
        const DWORD writerId = writer.id();
        // The writer is in its loop once its first configuration is in place.
        // Only the marker is watched: a reader holding the configuration open
        // would make the writer's replace fail.
        ASSERT_TRUE(fwtest::WaitFor([&] { return fwtest::FileExists(ready); }, 20000, 1))
            << "round " << round << ", writer exit code " << writer.Wait(0);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        ASSERT_TRUE(TerminateProcess(writer.handle(), 99));
        ASSERT_EQ(writer.Wait(10000), 99);

        const std::string onDisk = fwtest::ReadFileBytes(path);
        ASSERT_TRUE(onDisk == bytesA || onDisk == bytesB) << "round " << round << ": " << onDisk.size() << " bytes";
        const fw::Config read = fw::ReadConfigFile(path);
        ASSERT_TRUE(read == a || read == b) << "round " << round;
        EXPECT_EQ(read == a, onDisk == bytesA);

        // Left-overs can only be the writer's own temporary files:
        // Fernwick.ini.tmp-<pid>-<tick>-<counter>.
        for (const auto& name : fwtest::ListFiles(dir.path())) {
            if (name == L"Fernwick.ini") continue;
            const std::wstring prefix = L"Fernwick.ini.tmp-" + std::to_wstring(writerId) + L"-";
            ASSERT_EQ(name.rfind(prefix, 0), 0u) << testing::PrintToString(name);
            const std::wstring rest = name.substr(prefix.size());
            const size_t dash = rest.find(L'-');
            ASSERT_NE(dash, std::wstring::npos);
            EXPECT_TRUE(IsDigits(rest.substr(0, dash)) && IsDigits(rest.substr(dash + 1))) << testing::PrintToString(name);
            ++interrupted;
            DeleteFileW((dir / name).c_str());
        }
    }
    std::cout << "[ config ] " << kKills << " writers killed, " << interrupted << " of them between creating and "
              << "publishing a temporary file\n";
    RecordProperty("kills", kKills);
    RecordProperty("interrupted_writes", interrupted);
    EXPECT_GT(interrupted, 0) << "no kill landed inside a write";
}

}  // namespace
