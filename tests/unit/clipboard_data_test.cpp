/*
 * Checks what is put on the clipboard and how often a busy clipboard is tried, without opening the
 * real one. The image tests build a bitmap block from an ImagePtr, read its bytes back through
 * BlockBytes and follow its charge in the shared PixelBudget. The retry tests start a run with
 * BeginClipboardRun and then call ClipboardRetryStep with invented times and scripted answers.
 * Budget checks compare with the amount outstanding at their start, so they do not rely on a count
 * of zero.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture/image.h"
#include "capture/pixel_budget.h"
#include "output/clipboard_colour_text.h"
#include "output/clipboard_data.h"
#include "output/clipboard_retry.h"

namespace {

using fw::ClipboardResult;
using fw::ClipboardStep;

// The bytes are copied between lock and unlock, because the pointer from GlobalLock is only good
// while the block is locked. The length comes from GlobalSize, so a block of the wrong size shows
// up too.
std::string BlockBytes(HGLOBAL block) {
    const void* p = GlobalLock(block);
    std::string bytes(static_cast<const char*>(p), GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// Every pixel distinct, so a row out of place or a swapped byte shows.
fw::ImagePtr NumberedImage(int32_t width, int32_t height) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    // The byte pattern repeats after 256 bytes, that is 64 pixels, so images up to 8x8 have no two
    // pixels alike. The first pixel holds 1, 8, 15, 22.
    for (size_t i = 0; i < image->pixels.size(); ++i) image->pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    return image;
}

TEST(ClipboardDib, HeaderAndRowsBottomUp) {
    struct Case {
        int32_t width, height;
    };
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{5, 7}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        fw::ImagePtr image = NumberedImage(c.width, c.height);
        fw::ClipboardDib dib;
        ASSERT_EQ(fw::BuildClipboardDib(*image, dib), fw::DibBuild::Ok);
        const std::string bytes = BlockBytes(dib.memory.get());
        const size_t size = size_t(c.width) * c.height * 4;
        // 40 is the size of a BITMAPINFOHEADER. With no colour table the pixels follow it
        // directly, so 5x7 gives 40 + 140 bytes.
        ASSERT_EQ(bytes.size(), 40 + size);

        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes.data(), sizeof(header));
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, c.width);
        EXPECT_EQ(header.biHeight, c.height);  // positive: bottom-up
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biBitCount, 32);
        EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_EQ(header.biSizeImage, size);
        EXPECT_EQ(header.biXPelsPerMeter, 0);
        EXPECT_EQ(header.biYPelsPerMeter, 0);
        EXPECT_EQ(header.biClrUsed, 0u);
        EXPECT_EQ(header.biClrImportant, 0u);

        for (int32_t row = 0; row < c.height; ++row) {
            // A positive height means the last image row is stored first. In the 3x2 case block
            // row 0, at byte 40, is image row 1.
            const int32_t y = c.height - 1 - row;
            EXPECT_EQ(0, std::memcmp(bytes.data() + 40 + size_t(row) * image->Stride(), image->Row(y),
                                     image->Stride()))
                << "block row " << row;
        }
    }
}

TEST(ClipboardDib, OnePixelIsA44ByteBlock) {
    fw::ImagePtr image = NumberedImage(1, 1);
    fw::ClipboardDib dib;
    ASSERT_EQ(fw::BuildClipboardDib(*image, dib), fw::DibBuild::Ok);
    EXPECT_EQ(GlobalSize(dib.memory.get()), 44u);
}

TEST(ClipboardDib, ChargesTheBudgetWhileTheBlockIsHeld) {
    fw::ImagePtr image = NumberedImage(10, 3);
    const uint32_t before = fw::PixelBudget::Outstanding();
    {
        fw::ClipboardDib dib;
        ASSERT_EQ(fw::BuildClipboardDib(*image, dib), fw::DibBuild::Ok);
        // The copy is charged with its header: 120 bytes of pixels and 40 of header, 160 in all.
        EXPECT_EQ(fw::PixelBudget::Outstanding(), before + 10 * 3 * 4 + 40);
        // Handing the block over (as to the clipboard) keeps the charge to the end of the scope.
        GlobalFree(dib.memory.release());
        EXPECT_EQ(fw::PixelBudget::Outstanding(), before + 10 * 3 * 4 + 40);
    }
    EXPECT_EQ(fw::PixelBudget::Outstanding(), before);
}

TEST(ClipboardDib, BudgetPreCheckAllowsTheExactLimit) {
    // Twice the image plus the 40-byte header against 256 MiB.
    const uint64_t half = (uint64_t(fw::kPixelBudgetLimit) - 40) / 2;
    // half is 134217708, so twice half plus 40 is exactly 268435456. One byte more in the image
    // adds two to the sum and goes over.
    EXPECT_TRUE(fw::ClipboardDibFitsBudget(half));
    EXPECT_FALSE(fw::ClipboardDibFitsBudget(half + 1));
    EXPECT_TRUE(fw::ClipboardDibFitsBudget(4));
    EXPECT_FALSE(fw::ClipboardDibFitsBudget(uint64_t(fw::kPixelBudgetLimit)));
}

TEST(ClipboardDib, TooLargeACopyIsRefusedBeforeAnythingIsCharged) {
    // 8192 × 4097 × 4 bytes: the image alone fits, image and copy do not. The
    // pixels are never read, so the image need not hold them.
    fw::Image image;
    image.width = 8192;
    image.height = 4097;
    const uint32_t before = fw::PixelBudget::Outstanding();
    fw::ClipboardDib dib;
    // The image is 134250496 bytes. Doubled, with the header, that is 268501032, over the limit of
    // 268435456, so the size fields alone decide the result.
    EXPECT_EQ(fw::BuildClipboardDib(image, dib), fw::DibBuild::TooLarge);
    EXPECT_FALSE(dib.memory);
    EXPECT_EQ(fw::PixelBudget::Outstanding(), before);
}

TEST(ClipboardDib, ImageShorterThanItsSizeIsNotRead) {
    fw::Image image;
    image.width = 4;
    image.height = 4;
    // One byte short of the 64 that a 4x4 image needs. Copying by width and height would read past
    // the end of the vector.
    image.pixels.resize(4 * 4 * 4 - 1);
    fw::ClipboardDib dib;
    // Which failure is reported is left open; what counts is that it is not Ok and that no block
    // is handed out.
    EXPECT_NE(fw::BuildClipboardDib(image, dib), fw::DibBuild::Ok);
    EXPECT_FALSE(dib.memory);
}

TEST(ClipboardDib, FullBudgetThrowsAndChargesNothing) {
    fw::ImagePtr image = NumberedImage(8, 8);
    fw::BudgetReservation rest;
    // Leaves 295 bytes free where the copy needs 8x8x4 + 40 = 296, so the charge fails by a single
    // byte. The image's own charge is already part of Outstanding().
    rest.reserve(fw::kPixelBudgetLimit - fw::PixelBudget::Outstanding() - (8 * 8 * 4 + 39));
    const uint32_t before = fw::PixelBudget::Outstanding();
    fw::ClipboardDib dib;
    // The image is small enough for the size check that yields TooLarge, so here the shortage
    // surfaces as std::bad_alloc from the charge itself.
    EXPECT_THROW(fw::BuildClipboardDib(*image, dib), std::bad_alloc);
    EXPECT_EQ(fw::PixelBudget::Outstanding(), before);
}

TEST(ClipboardDib, UnusableSizeThrowsPixelBudget) {
    fw::Image image;  // 0 × 0
    fw::ClipboardDib dib;
    // A size of zero is an error in the request rather than a result, so it throws instead of
    // returning a DibBuild value.
    EXPECT_THROW(fw::BuildClipboardDib(image, dib), std::runtime_error);
}

TEST(ClipboardTextBlock, HoldsTheTextWithItsTerminator) {
    for (const std::wstring& text : {std::wstring(), std::wstring(L"#1E90FF"), std::wstring(L"C:\\截图\\a b.png")}) {
        fw::UniqueGlobal block = fw::BuildClipboardText(text);
        ASSERT_TRUE(block);
        const std::string bytes = BlockBytes(block.get());
        // UTF-16 units take two bytes and the terminator is counted: the seven characters of
        // #1E90FF make a 16-byte block.
        ASSERT_EQ(bytes.size(), (text.size() + 1) * 2);
        // c_str() ends in a zero, so comparing the full block size checks the terminator as well.
        EXPECT_EQ(0, std::memcmp(bytes.data(), text.c_str(), bytes.size()));
    }
}

TEST(ColourCopyText, HexAndRgbForms) {
    struct Case {
        uint8_t r, g, b;
        bool rgb;
        const wchar_t* expected;
    };
    // 30, 144, 255 is 1E, 90, FF in hex. The case 10, 11, 12 shows that small values are padded to
    // two digits.
    const Case cases[] = {
        {30, 144, 255, false, L"#1E90FF"},         {30, 144, 255, true, L"RGB(30,144,255)"},
        {0, 0, 0, false, L"#000000"},              {0, 0, 0, true, L"RGB(0,0,0)"},
        {255, 255, 255, true, L"RGB(255,255,255)"}, {10, 11, 12, false, L"#0A0B0C"},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::ColourCopyText(c.r, c.g, c.b, c.rgb), c.expected);
}

// A run of the retry policy with a simulated clock: the step is called at
// each tick time; the attempt answers from a script (Busy once it runs out).
struct RunResult {
    ClipboardStep last;
    int attempts;          // attempts actually made
    uint32_t lastAttempt;  // ms after the start
};

// The lambda runs only when the step decides to make an attempt, so attempts counts real tries and
// not ticks. Adding the offset to start wraps as unsigned arithmetic, just like a 32-bit tick
// count.
RunResult SimulateRun(uint32_t start, const std::vector<uint32_t>& tickOffsets,
                      const std::vector<ClipboardResult>& answers) {
    fw::ClipboardPending pending;
    fw::BeginClipboardRun(pending, fw::ClipboardImage, true, L"", start);
    RunResult result{ClipboardStep::RetryLater, 0, 0};
    for (uint32_t offset : tickOffsets) {
        result.last = fw::ClipboardRetryStep(pending, start + offset, [&] {
            const ClipboardResult answer =
                size_t(result.attempts) < answers.size() ? answers[size_t(result.attempts)] : ClipboardResult::Busy;
            ++result.attempts;
            result.lastAttempt = offset;
            return answer;
        });
        // Any answer other than RetryLater is final, so the remaining ticks are not played.
        if (result.last != ClipboardStep::RetryLater) break;
    }
    EXPECT_EQ(pending.action, fw::ClipboardImage);  // the caller decides what happens to it
    return result;
}

std::vector<uint32_t> Ticks(uint32_t period, int count) {
    std::vector<uint32_t> ticks;
    for (int i = 0; i < count; ++i) ticks.push_back(period * uint32_t(i));
    return ticks;
}

TEST(ClipboardRetry, BusyClipboardGivesUpAfterElevenAttempts) {
    // Attempts fall at 0, 50 and so on up to 500 ms, eleven in all. The 40 ticks reach 1950 ms,
    // far enough that the policy has to end the run and not the list.
    const RunResult run = SimulateRun(1000, Ticks(50, 40), {});
    EXPECT_EQ(run.last, ClipboardStep::GaveUp);
    EXPECT_EQ(run.attempts, fw::kClipboardMaxAttempts);
    EXPECT_EQ(run.lastAttempt, 500u);
}

TEST(ClipboardRetry, SlowTicksStopAtTheRunWindow) {
    // Ticks every 120 ms: attempts at 0 … 480, the tick at 600 gives up untried.
    const RunResult run = SimulateRun(1000, Ticks(120, 40), {});
    // Time ends this run, not the count: only 5 attempts of the permitted 11 are used.
    EXPECT_EQ(run.last, ClipboardStep::GaveUp);
    EXPECT_EQ(run.attempts, 5);
    EXPECT_EQ(run.lastAttempt, 480u);
}

TEST(ClipboardRetry, TickCountWrapDoesNotEndTheRunEarly) {
    // The start is 128 ms before the 32-bit counter wraps, so the tick at offset 150 reads 22.
    // Comparing absolute times would see that as long before the start.
    const RunResult run = SimulateRun(0xFFFFFF80u, Ticks(50, 40), {});
    EXPECT_EQ(run.attempts, fw::kClipboardMaxAttempts);
    EXPECT_EQ(run.lastAttempt, 500u);
}

TEST(ClipboardRetry, FirstAttemptIsAlwaysMadeAndSuccessEndsTheRun) {
    struct Case {
        std::vector<uint32_t> ticks;
        std::vector<ClipboardResult> answers;
        int attempts;
    };
    std::vector<ClipboardResult> tenBusyThenSuccess(10, ClipboardResult::Busy);
    tenBusyThenSuccess.push_back(ClipboardResult::Success);
    // Failed is retried just like Busy, and a success on the eleventh and last attempt, at 500 ms,
    // still counts.
    const Case cases[] = {
        {{0}, {ClipboardResult::Success}, 1},
        {{0, 50, 100}, {ClipboardResult::Busy, ClipboardResult::Failed, ClipboardResult::Success}, 3},
        {Ticks(50, 11), tenBusyThenSuccess, 11},
    };
    for (const Case& c : cases) {
        const RunResult run = SimulateRun(5, c.ticks, c.answers);
        EXPECT_EQ(run.last, ClipboardStep::Succeeded);
        EXPECT_EQ(run.attempts, c.attempts);
    }
}

TEST(ClipboardRetry, NewRunStartsAfresh) {
    fw::ClipboardPending pending;
    fw::BeginClipboardRun(pending, fw::ClipboardText, false, L"#FFFFFF", 0);
    // The loop has no body: it ticks every 50 ms until the first run is over, so pending holds a
    // used-up count and an old start time.
    for (uint32_t t = 0; fw::ClipboardRetryStep(pending, t, [] { return ClipboardResult::Busy; }) ==
                         ClipboardStep::RetryLater;
         t += 50) {
    }
    // Long after the first run: a fresh run tries at once and may retry again.
    fw::BeginClipboardRun(pending, fw::ClipboardSavedPath, true, L"", 100000);
    EXPECT_EQ(pending.attempts, 0);
    // RetryLater shows that the start time was renewed. Measured from the first run's start at 0,
    // the tick at 100000 would be far outside the window.
    EXPECT_EQ(fw::ClipboardRetryStep(pending, 100000, [] { return ClipboardResult::Busy; }),
              ClipboardStep::RetryLater);
    EXPECT_EQ(pending.action, fw::ClipboardSavedPath);
    EXPECT_TRUE(pending.showResult);
    // The first run's text must not carry over into a run that was begun with an empty one.
    EXPECT_TRUE(pending.text.empty());
}

}  // namespace
