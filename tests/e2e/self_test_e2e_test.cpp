// The program's own --self-test and --smoke-test, run as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include "fernwick_process.h"

namespace {

using fwtest::FernwickInstance;

long RunSelfTest(FernwickInstance& app, const std::wstring& folder) {
    if (!app.Launch(L"--self-test \"" + folder + L"\"")) return -2;
    return app.process().Wait(30000);
}

TEST(SelfTestE2E, FreshFolderPassesAndHoldsTheFiles) {
    FernwickInstance app;
    const std::wstring out = app.PathIn(L"out");
    ASSERT_EQ(RunSelfTest(app, out), 0);
    for (const wchar_t* name : {L"pattern.png", L"desktop.png", L"roundtrip.ini"}) {
        EXPECT_TRUE(fwtest::FileExists(out + L"\\" + name)) << name;
    }
    // Two auto-numbered saves of the pattern: the plain name and one numbered.
    EXPECT_EQ(fwtest::ListFiles(out, L"pattern*.png").size(), 2u);
    EXPECT_TRUE(fwtest::ListFiles(out, L".Fernwick-*").empty());
}

// A folder given with its trailing backslash (doubled before the closing
// quote, as the command line's quoting needs) is the same folder.
TEST(SelfTestE2E, FolderWithTrailingBackslashPasses) {
    FernwickInstance app;
    const std::wstring out = app.PathIn(L"slash");
    ASSERT_TRUE(app.Launch(L"--self-test \"" + out + L"\\\\\""));
    ASSERT_EQ(app.process().Wait(30000), 0);
    EXPECT_TRUE(fwtest::FileExists(out + L"\\pattern.png"));
}

TEST(SelfTestE2E, SecondRunIntoTheSameFolderStillPasses) {
    FernwickInstance app;
    const std::wstring out = app.PathIn(L"again");
    ASSERT_EQ(RunSelfTest(app, out), 0);
    FernwickInstance second;
    EXPECT_EQ(RunSelfTest(second, out), 0);
    EXPECT_EQ(fwtest::ListFiles(out, L"pattern*.png").size(), 4u);
}

TEST(SelfTestE2E, MissingParentIsCreatedOneLevelOnly) {
    FernwickInstance app;
    EXPECT_EQ(RunSelfTest(app, app.PathIn(L"new")), 0);
    FernwickInstance deep;
    EXPECT_EQ(RunSelfTest(deep, deep.PathIn(L"a\\b")), 2);
}

TEST(SelfTestE2E, UnwritableTargetsFailWithCodeTwo) {
    FernwickInstance missingDrive;
    // No drive letter Q: exists in the test prefix.
    EXPECT_EQ(RunSelfTest(missingDrive, L"Q:\\fernwick-self-test"), 2);

    const std::wstring readOnly = fwtest::EnvVar(L"FW_RO_DIR");
    if (readOnly.empty()) GTEST_SKIP() << "no read-only folder (FW_RO_DIR) in this run";
    FernwickInstance locked;
    EXPECT_EQ(RunSelfTest(locked, readOnly), 2);
    EXPECT_TRUE(fwtest::ListFiles(readOnly, L"*.png").empty());
}

TEST(SelfTestE2E, RunsBesideARunningInstanceWithoutTouchingIt) {
    FernwickInstance running;
    ASSERT_TRUE(running.Start());
    FernwickInstance checker;
    EXPECT_EQ(RunSelfTest(checker, checker.PathIn(L"side")), 0);
    EXPECT_EQ(fwtest::FindTopWindow(L"FernwickSettings", nullptr, running.id(), 300), nullptr);
    EXPECT_TRUE(running.process().Running());
}

}  // namespace
