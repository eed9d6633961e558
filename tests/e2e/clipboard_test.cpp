// The real clipboard, read back from a second process, and a clipboard that a
// second process holds open.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/host_ids.h"
#include "app/unique_handle.h"
#include "app/window_classes.h"
#include "capture/image.h"
#include "output/clipboard.h"
#include "output/clipboard_action.h"
#include "output/clipboard_retry.h"
#include "clipboard_helpers.h"
#include "test_support.h"

namespace {

using fw::ClipboardResult;
using fwtest::ClipboardHolder;

// Fills the image with bytes that show a shifted, swapped or truncated copy. The step of 13 shares
// no factor with 256, so a byte value recurs only after 256 bytes. In a 7x4 image with 28-byte
// rows, row 0 starts with 5 and row 1 with 28 * 13 + 5 = 369, stored as 113.
fw::ImagePtr NumberedImage(int32_t width, int32_t height) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    for (size_t i = 0; i < image->pixels.size(); ++i) image->pixels[i] = static_cast<uint8_t>(i * 13 + 5);
    return image;
}

// What another process reads from the clipboard in a format ("dib" or "text").
std::string ReadFromAnotherProcess(const wchar_t* format) {
    // The directory goes when this function returns, so the bytes must be read into the returned
    // string before then.
    fwtest::TempDir dir;
    const std::wstring file = dir / L"clipboard.bin";
    fwtest::Process reader(fwtest::EnvVar(L"FW_HELPER"), std::wstring(L"clipboard-read ") + format + L" " + file);
    // The reader must have exited before its file is opened. EXPECT is used because ASSERT cannot
    // return from a function with a result.
    EXPECT_EQ(reader.Wait(), 0);
    // A missing file gives an empty string, so the callers' comparisons fail instead of the read.
    return fwtest::FileExists(file) ? fwtest::ReadFileBytes(file) : std::string();
}

// Turns raw UTF-16 clipboard bytes into a string. The result is cut at the first NUL because a
// clipboard block can be larger than its text; without a NUL the whole block is kept, and an odd
// last byte is dropped.
std::wstring TextOf(const std::string& bytes) {
    std::wstring text(bytes.size() / 2, L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text.substr(0, text.find(L'\0'));
}

// Gives each test its own application object and host window, but the clipboard belongs to the
// whole session and keeps its content between tests. A test that expects the content to survive
// therefore first writes a known text itself.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body but still runs TearDown, which is why TearDown
        // checks both windows before destroying them.
        ASSERT_FALSE(fwtest::EnvVar(L"FW_HELPER").empty());
        fw::RegisterWindowClasses(GetModuleHandleW(nullptr));
        app_.instance = GetModuleHandleW(nullptr);
        app_.host = CreateWindowExW(WS_EX_TOOLWINDOW, fw::kHostClass, L"Fernwick clipboard test", 0, 0, 0, 0, 0,
                                    nullptr, nullptr, app_.instance, nullptr);
        ASSERT_NE(app_.host, nullptr);
        fw::SetCurrentApp(&app_);
    }
    void TearDown() override {
        // Cleared first, so the current application is already unset when the windows receive
        // their destruction messages.
        fw::SetCurrentApp(nullptr);
        if (app_.review) DestroyWindow(app_.review);
        if (app_.host) DestroyWindow(app_.host);
    }

    // Plays the host's retry timer: one retry step per poll until the run ends.
    bool RunRetriesToTheEnd() {
        // A run has ended when nothing is pending or when a status text has appeared. The second
        // case matters for results: after giving up, the action is kept for a manual retry. The
        // status must be empty on entry, or this returns true without a single step.
        return fwtest::WaitFor(
            [&] {
                // Without the status check a further tick could follow the step that gave up.
                if (app_.clipboard.Pending() && app_.reviewStatus.empty()) fw::OnClipboardRetryTimer(app_);
                return !app_.clipboard.Pending() || !app_.reviewStatus.empty();
            },
            5000, static_cast<int>(fw::kClipboardRetryPeriodMs));
    }

    fw::App app_;
};

TEST_F(Clipboard, ImageReadByAnotherProcessIsTheImageBottomUp) {
    struct Case {
        int32_t width, height;
    };
    for (const Case c : {Case{1, 1}, Case{7, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        fw::ImagePtr image = NumberedImage(c.width, c.height);
        ASSERT_EQ(fw::CopyImageToClipboard(app_.host, *image), ClipboardResult::Success);
        const std::string dib = ReadFromAnotherProcess(L"dib");
        const size_t size = image->pixels.size();
        // Must be fatal, since the header and row comparisons below read from this buffer. For 7x4
        // the size is 40 + 112 = 152 bytes.
        ASSERT_EQ(dib.size(), 40 + size);  // 44 bytes for one pixel
        BITMAPINFOHEADER header;
        std::memcpy(&header, dib.data(), sizeof(header));
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, c.width);
        EXPECT_EQ(header.biHeight, c.height);
        EXPECT_EQ(header.biBitCount, 32);
        EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
        // A positive biHeight means the last image row is stored first. For 7x4, clipboard row 0
        // at offset 40 must equal image row 3, and clipboard row 3 at offset 124 must equal image
        // row 0.
        for (int32_t row = 0; row < c.height; ++row) {
            EXPECT_EQ(0, std::memcmp(dib.data() + 40 + size_t(row) * image->Stride(),
                                     image->Row(c.height - 1 - row), image->Stride()))
                << "clipboard row " << row;
        }
    }
}

TEST_F(Clipboard, TextRoundTripsThroughAnotherProcess) {
    // The second text has non-ASCII characters, so a conversion through a narrow code page would
    // show.
    for (const std::wstring& text : {std::wstring(L"#1E90FF"), std::wstring(L"D:\\截图\\区域 2024_001.png")}) {
        ASSERT_EQ(fw::CopyTextToClipboard(app_.host, text), ClipboardResult::Success);
        EXPECT_EQ(TextOf(ReadFromAnotherProcess(L"text")), text);
    }
}

TEST_F(Clipboard, HeldClipboardIsBusyAndTheRunGivesUpWithinElevenAttempts) {
    ASSERT_EQ(fw::CopyTextToClipboard(app_.host, L"before"), ClipboardResult::Success);
    fw::ImagePtr image = NumberedImage(3, 3);
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Holding());
    EXPECT_EQ(fw::CopyImageToClipboard(app_.host, *image), ClipboardResult::Busy);
    EXPECT_EQ(fw::CopyTextToClipboard(app_.host, L"busy"), ClipboardResult::Busy);

    // Drives the retry logic directly, without the application's timer, so that the attempts can
    // be counted in the callback.
    fw::ClipboardPending pending;
    fw::BeginClipboardRun(pending, fw::ClipboardImage, true, L"", GetTickCount());
    int attempts = 0;
    fw::ClipboardStep step = fw::ClipboardStep::RetryLater;
    ASSERT_TRUE(fwtest::WaitFor(
        [&] {
            step = fw::ClipboardRetryStep(pending, GetTickCount(), [&] {
                ++attempts;
                return fw::CopyImageToClipboard(app_.host, *image);
            });
            return step != fw::ClipboardStep::RetryLater;
        },
        5000, static_cast<int>(fw::kClipboardRetryPeriodMs)));
    EXPECT_EQ(step, fw::ClipboardStep::GaveUp);
    // The steps depend on the clock passed to them, so the count is checked as a range and not as
    // an exact number.
    EXPECT_GE(attempts, 1);
    EXPECT_LE(attempts, fw::kClipboardMaxAttempts);

    // The holder must let go before the read below, because the reading process has to open the
    // clipboard too.
    EXPECT_EQ(holder.LetGo(), 0);
    EXPECT_EQ(TextOf(ReadFromAnotherProcess(L"text")), L"before");  // nothing was half-written
    EXPECT_EQ(fw::CopyImageToClipboard(app_.host, *image), ClipboardResult::Success);
}

TEST_F(Clipboard, BusyResultCopyStaysPendingAndRetryCopyEndsTheTask) {
    // Builds by hand the state of a finished capture. The rectangle is 16 - 10 = 6 wide and 22 -
    // 20 = 2 high, matching the image.
    app_.taskState = fw::TaskState::Result;
    app_.resultImage = NumberedImage(6, 2);
    app_.resultRect = fw::PixelRect{10, 20, 16, 22};
    app_.snapshot = fw::TakeDisplaySnapshot();
    // Keeps the pixels for the final comparison, since the task drops its own reference when it
    // ends.
    const fw::ImagePtr image = app_.resultImage;
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        fw::StartClipboardAction(app_, fw::ClipboardImage, true, L"");
        EXPECT_NE(app_.review, nullptr);  // the result is shown while the copy is retried
        ASSERT_TRUE(RunRetriesToTheEnd());
        EXPECT_EQ(app_.reviewStatus, L"剪贴板暂不可用。结果仍保留，可重试复制或保存。");
        EXPECT_EQ(app_.clipboard.action, fw::ClipboardImage);  // "重试复制" stays possible
        EXPECT_LE(app_.clipboard.attempts, fw::kClipboardMaxAttempts);
        EXPECT_TRUE(app_.resultImage);
        // The last region is recorded only once the task completes, not when the copy gives up.
        EXPECT_FALSE(app_.lastRegion.valid);
        EXPECT_EQ(holder.LetGo(), 0);
    }
    // With the clipboard free, the copy finishes inside this call and no timer tick is needed.
    fw::RestartClipboardAction(app_);
    EXPECT_FALSE(app_.clipboard.Pending());
    EXPECT_EQ(app_.taskState, fw::TaskState::Idle);
    EXPECT_FALSE(app_.resultImage);
    EXPECT_TRUE(app_.lastRegion.valid);
    EXPECT_EQ(fw::ResolveFixedRegion(app_.lastRegion, app_.snapshot), (fw::PixelRect{10, 20, 16, 22}));
    const std::string dib = ReadFromAnotherProcess(L"dib");
    ASSERT_EQ(dib.size(), 40 + image->pixels.size());
    // Row 1 is the bottom row of the two-row image, so it comes first in the DIB.
    EXPECT_EQ(0, std::memcmp(dib.data() + 40, image->Row(1), image->Stride()));
}

TEST_F(Clipboard, SavedResultBusyCopyNamesTheSavedFile) {
    app_.taskState = fw::TaskState::Result;
    app_.resultImage = NumberedImage(2, 2);
    app_.savedInTask = true;
    app_.lastSavedPath = L"C:\\shots\\a.png";
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Holding());
    // The text argument is empty; what reaches the clipboard in the end is lastSavedPath.
    fw::StartClipboardAction(app_, fw::ClipboardSavedPath, true, L"");
    ASSERT_TRUE(RunRetriesToTheEnd());
    EXPECT_EQ(app_.reviewStatus, L"PNG 已保存；剪贴板暂不可用。点击“重试复制”，不会重新保存文件。");
    EXPECT_EQ(app_.clipboard.action, fw::ClipboardSavedPath);
    EXPECT_EQ(holder.LetGo(), 0);
    fw::RestartClipboardAction(app_);
    EXPECT_EQ(app_.taskState, fw::TaskState::Idle);
    EXPECT_EQ(TextOf(ReadFromAnotherProcess(L"text")), L"C:\\shots\\a.png");
}

TEST_F(Clipboard, ColourCopyIsCopiedOrDroppedButNeverLeftPending) {
    app_.taskState = fw::TaskState::Capturing;
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        // The false goes with a copy that leaves its task running: the state is still Capturing
        // after the successful copy below, while the result copies pass true and end Idle.
        fw::StartClipboardAction(app_, fw::ClipboardText, false, L"RGB(30,144,255)");
        ASSERT_TRUE(RunRetriesToTheEnd());
        EXPECT_FALSE(app_.clipboard.Pending());
        EXPECT_EQ(app_.review, nullptr);
        EXPECT_EQ(holder.LetGo(), 0);
    }
    // A tick arriving after the run ended must not copy the dropped colour.
    fw::OnClipboardRetryTimer(app_);
    ASSERT_EQ(fw::CopyTextToClipboard(app_.host, L"other"), ClipboardResult::Success);
    // The clipboard is free now, so a colour still remembered would replace "other" here.
    fw::OnClipboardRetryTimer(app_);
    EXPECT_EQ(TextOf(ReadFromAnotherProcess(L"text")), L"other");

    fw::StartClipboardAction(app_, fw::ClipboardText, false, L"#1E90FF");
    EXPECT_FALSE(app_.clipboard.Pending());
    EXPECT_EQ(app_.taskState, fw::TaskState::Capturing);  // the overlay stays
    EXPECT_EQ(TextOf(ReadFromAnotherProcess(L"text")), L"#1E90FF");
}

// A copy that can never fit the budget is said so at once, not reported as a
// busy clipboard with a "重试复制" that could never succeed.
TEST_F(Clipboard, ImageTooLargeForTheBudgetIsNotRetried) {
    app_.taskState = fw::TaskState::Result;
    // The pixels take 6000 * 6000 * 4 = 144,000,000 bytes. A second buffer of that size makes
    // 288,000,000, above 256 MiB (268,435,456), while the image alone still fits.
    app_.resultImage = fw::CreateImage(6000, 6000);  // its CF_DIB copy would pass the budget
    ASSERT_EQ(fw::CopyTextToClipboard(app_.host, L"untouched"), ClipboardResult::Success);
    fw::StartClipboardAction(app_, fw::ClipboardImage, true, L"");
    ASSERT_TRUE(RunRetriesToTheEnd());
    EXPECT_EQ(app_.reviewStatus, L"图像太大，无法放入剪贴板。结果仍保留，可保存或另存为。");
    // Nothing is kept for a retry, unlike after a busy clipboard, yet the result itself stays
    // available for saving.
    EXPECT_FALSE(app_.clipboard.Pending());
    EXPECT_NE(app_.review, nullptr);
    EXPECT_EQ(app_.taskState, fw::TaskState::Result);
    EXPECT_TRUE(app_.resultImage);
    EXPECT_EQ(TextOf(ReadFromAnotherProcess(L"text")), L"untouched");
}

// A retry run that would succeed while the save-as dialog is open must not end
// the task under the dialog; it stays pending for "重试复制".
TEST_F(Clipboard, RetryRunStopsWhileTheSaveAsDialogIsOpen) {
    app_.taskState = fw::TaskState::Result;
    app_.resultImage = NumberedImage(4, 3);
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Holding());
    fw::StartClipboardAction(app_, fw::ClipboardImage, true, L"");
    // Confirms that the first attempt met the held clipboard; otherwise the task would already be
    // over and the tick below would prove nothing.
    ASSERT_TRUE(app_.clipboard.Pending());
    app_.saveDialogOpen = true;
    // Released before the tick, so that the open dialog is the only thing that can stop the copy
    // from succeeding.
    EXPECT_EQ(holder.LetGo(), 0);
    fw::OnClipboardRetryTimer(app_);
    EXPECT_EQ(app_.taskState, fw::TaskState::Result);
    EXPECT_EQ(app_.clipboard.action, fw::ClipboardImage);
    EXPECT_NE(app_.review, nullptr);
    app_.saveDialogOpen = false;
    fw::RestartClipboardAction(app_);
    EXPECT_EQ(app_.taskState, fw::TaskState::Idle);
}

TEST_F(Clipboard, NothingStartsWhileASaveRunsOrTheSaveAsDialogIsOpen) {
    app_.taskState = fw::TaskState::Result;
    app_.resultImage = NumberedImage(2, 2);
    ASSERT_EQ(fw::CopyTextToClipboard(app_.host, L"untouched"), ClipboardResult::Success);
    app_.saveDialogOpen = true;
    fw::StartClipboardAction(app_, fw::ClipboardImage, true, L"");
    // Cleared before the second attempt, so each of the two conditions has to block the copy on
    // its own.
    app_.saveDialogOpen = false;
    // The event is never signalled, so it looks like the handle of a thread that has not finished.
    app_.saveThread.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));  // stands for a running worker
    fw::StartClipboardAction(app_, fw::ClipboardImage, true, L"");
    app_.saveThread.reset();
    EXPECT_FALSE(app_.clipboard.Pending());
    EXPECT_EQ(app_.taskState, fw::TaskState::Result);
    // The clipboard was free throughout, so a copy that had started would have replaced this text.
    EXPECT_EQ(TextOf(ReadFromAnotherProcess(L"text")), L"untouched");
}

}  // namespace
