// Output problems end in the review window of the real program, and the
// image kept there can still be copied or saved.
#include <gtest/gtest.h>
#include <windows.h>

#include "clipboard_helpers.h"
#include "fernwick_process.h"
#include "review_driving.h"
#include "test_support.h"

namespace {

using fwtest::FernwickInstance;
using fwtest::ReviewWindowView;

// Makes an output fail in the running program and follows the kept image to a successful second
// try. One case takes the shots folder away, the other holds the clipboard open. Each posts a
// capture command, waits for the review window's status, checks which buttons are enabled, clicks
// one and expects the window to close. The fault has to be in place before the capture is posted.
constexpr int kSave = 1020, kCopy = 1022, kClose = 1023, kRetryCopy = 1027;
// The leading line break belongs to the comparison: the kept line must stand on a line of its own
// after the error.
constexpr const wchar_t* kKeptLine = L"\r\n当前图像仍保留。请另存为或复制。";

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    // The length is checked first, since the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool ScreenSizedDibOnClipboard() {
    const SIZE size = fwtest::ClipboardDibSize();
    return size.cx == GetSystemMetrics(SM_CXSCREEN) && size.cy == GetSystemMetrics(SM_CYSCREEN);
}

TEST(ReviewE2E, SaveIntoAVanishedFolderKeepsTheImageToCopyOrSave) {
    FernwickInstance app;
    fw::Config config;
    config.Pattern = L"kept";
    ASSERT_TRUE(app.StartWith(config));
    // RemoveDirectoryW removes only an empty folder, so success also shows that nothing had been
    // saved yet.
    ASSERT_TRUE(RemoveDirectoryW(app.ShotsFolder().c_str()));

    struct Recovery {
        const char* name;
        int button;
    };
    // The order matters: the save round brings the folder back, after which a capture would no
    // longer fail.
    for (const Recovery recovery : {Recovery{"copy", kCopy}, Recovery{"save after the folder is back", kSave}}) {
        SCOPED_TRACE(recovery.name);
        fwtest::ClearClipboard();
        PostMessageW(app.host(), WM_COMMAND, 1002, 0);
        const ReviewWindowView review(app.id());
        ASSERT_TRUE(review.Exists());
        ASSERT_TRUE(fwtest::WaitFor([&] { return EndsWith(review.Status(), kKeptLine); }));
        EXPECT_GT(review.Status().size(), std::wstring(kKeptLine).size()) << "the save error comes first";
        EXPECT_TRUE(review.Enabled(kSave));
        EXPECT_TRUE(review.Enabled(kCopy));
        EXPECT_TRUE(review.Enabled(kClose));
        EXPECT_FALSE(review.Enabled(kRetryCopy));

        if (recovery.button == kSave) {
            ASSERT_TRUE(CreateDirectoryW(app.ShotsFolder().c_str(), nullptr));
        }
        review.Click(recovery.button);
        ASSERT_TRUE(fwtest::WaitFor([&] { return !review.Exists(); })) << "the task ends with a successful output";
        if (recovery.button == kCopy) {
            EXPECT_TRUE(ScreenSizedDibOnClipboard());
        } else {
            EXPECT_EQ(app.WaitForShots(1), std::vector<std::wstring>{L"kept.png"});
        }
    }
}

TEST(ReviewE2E, BusyClipboardIsReportedAndRetryCopyCopiesOnceItIsFree) {
    fwtest::ClearClipboard();
    FernwickInstance app;
    fw::Config config;
    config.SaveMode = fw::SaveModeCopyOnly;
    ASSERT_TRUE(app.StartWith(config));
    fwtest::ClipboardHolder holder;
    ASSERT_TRUE(holder.Holding());
    PostMessageW(app.host(), WM_COMMAND, 1002, 0);
    const ReviewWindowView review(app.id());
    ASSERT_TRUE(review.Exists());
    ASSERT_TRUE(review.WaitForStatus(L"剪贴板暂不可用。结果仍保留，可重试复制或保存。"));
    EXPECT_TRUE(review.Enabled(kRetryCopy));
    EXPECT_TRUE(review.Enabled(kSave));  // nothing was saved in copy-only mode
    // The holder must let go before the clipboard is read. The width of 0 then shows that nothing
    // was copied in the meantime, so the image found after the retry comes from the retry.
    EXPECT_EQ(holder.LetGo(), 0);
    EXPECT_EQ(fwtest::ClipboardDibSize().cx, 0);

    review.Click(kRetryCopy);
    ASSERT_TRUE(fwtest::WaitFor(ScreenSizedDibOnClipboard));
    EXPECT_TRUE(fwtest::WaitFor([&] { return !review.Exists(); }));
    EXPECT_TRUE(fwtest::ListFiles(app.ShotsFolder(), L"*").empty());
}

}  // namespace
