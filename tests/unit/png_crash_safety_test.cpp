#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "helper/png_save_pattern.h"
#include "support/mta_thread.h"
#include "support/test_support.h"
#include "support/wic_png_reader.h"

namespace {

// The target either does not exist or decodes completely to the pattern.
testing::AssertionResult AbsentOrComplete(const std::wstring& target) {
    if (!fwtest::FileExists(target)) return testing::AssertionSuccess() << "absent";
    const fwtest::DecodedPng png = fwtest::RunInMta([&] { return fwtest::ReadPngWithWic(target); });
    if (png.hr != S_OK) {
        char code[16];
        std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(png.hr));
        return testing::AssertionFailure() << "partial PNG, decoding fails with " << code;
    }
    if (png.width != UINT(fwhelper::kPngSaveWidth) || png.height != UINT(fwhelper::kPngSaveHeight)) {
        return testing::AssertionFailure() << "wrong size " << png.width << "x" << png.height;
    }
    for (int32_t y = 0; y < fwhelper::kPngSaveHeight; ++y) {
        for (int32_t x = 0; x < fwhelper::kPngSaveWidth; ++x) {
            const uint8_t* p = &png.bgra[(size_t(y) * fwhelper::kPngSaveWidth + x) * 4];
            const uint32_t value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            if (value != fwhelper::PngSavePixel(x, y)) {
                return testing::AssertionFailure() << "wrong pixel at " << x << "," << y;
            }
        }
    }
    return testing::AssertionSuccess() << "complete";
}

TEST(PngCrashSafety, AKilledSaveNeverLeavesAPartialTarget) {
    const std::wstring helper = fwtest::EnvVar(L"FW_HELPER");
    if (helper.empty()) GTEST_SKIP() << "FW_HELPER is not set";
    ASSERT_TRUE(fwtest::FileExists(helper)) << "fw_test_helper.exe is not built";
    fwtest::TempDir dir;
    const std::wstring target = dir / L"big.png";

    // Undisturbed saves show that the helper works and set the scale of the
    // random kill moments (no expectation about the time itself); the second
    // run is timed, when the system's files are already cached.
    long long saveTime = 0;
    for (int run = 0; run < 2; ++run) {
        const auto start = std::chrono::steady_clock::now();
        fwtest::Process once(helper, L"png_save \"" + target + L"\" once");
        ASSERT_TRUE(once.started());
        ASSERT_EQ(once.Wait(300000), 0);
        saveTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                       .count();
        ASSERT_TRUE(fwtest::FileExists(target));
        ASSERT_TRUE(AbsentOrComplete(target));
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", one save " << saveTime << " ms");
    std::mt19937 random(seed);
    // Kills land anywhere from the start of the process to the middle of its
    // second save: while nothing is published yet (even rounds start without
    // a target) and while a complete file is being replaced (odd rounds).
    std::uniform_int_distribution<long long> moment(0, saveTime * 3 / 2);
    constexpr int kRounds = 12;
    int complete = 0;
    int leftovers = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        if (round % 2 == 0) DeleteFileW(target.c_str());
        {
            // Right after a process was killed in its start-up, Wine now and
            // then refuses the next CreateProcess; that is not what is tested.
            fwtest::Process loop;
            DWORD startError = 0;
            for (int attempt = 0; attempt < 3 && !loop.started(); ++attempt) {
                loop = fwtest::Process(helper, L"png_save \"" + target + L"\" loop");
                if (!loop.started()) startError = GetLastError();
            }
            ASSERT_TRUE(loop.started()) << "CreateProcess error " << startError;
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
            ASSERT_TRUE(TerminateProcess(loop.handle(), 99));
            ASSERT_EQ(WaitForSingleObject(loop.handle(), 30000), WAIT_OBJECT_0);
        }
        ASSERT_TRUE(AbsentOrComplete(target));
        if (fwtest::FileExists(target)) ++complete;
        // A killed save may leave its temporary file; that is allowed, but the
        // next round should not trip over it.
        for (const std::wstring& name : fwtest::ListFiles(dir.path(), L".Fernwick-*.tmp")) {
            DeleteFileW((dir / name).c_str());
            ++leftovers;
        }
        EXPECT_LE(fwtest::ListFiles(dir.path(), L"*.png").size(), 1u);
    }
    std::printf("png crash safety: seed %u, one save %lld ms, %d kills: target complete %d, absent %d; "
                "%d temporary files left by kills\n",
                seed, saveTime, kRounds, complete, kRounds - complete, leftovers);
}

}  // namespace
