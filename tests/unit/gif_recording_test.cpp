// The recording's plain parts: its clock, its texts, the bounded frame queue
// and the temporary file that is published or deleted at the end.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "capture/pixel_budget.h"
#include "com_test.h"
#include "config/file_name_pattern.h"
#include "record/frame_pool.h"
#include "record/frame_queue.h"
#include "record/frame_ticks.h"
#include "record/gif_recording_file.h"
#include "record/record_text.h"
#include "record/recording_clock.h"
#include "test_support.h"
#include "wic_gif_reader.h"

namespace {

fw::ImagePtr Solid(int width, int height, uint32_t colour) {
    fw::ImagePtr image = fw::CreateImage(width, height);
    // Alpha is set to opaque here, so callers pass plain 0x00RRGGBB colours.
    const uint32_t v = colour | 0xFF000000u;
    for (size_t i = 0; i < image->pixels.size(); i += 4) std::memcpy(&image->pixels[i], &v, 4);
    return image;
}

TEST(RecordingClock, PausesAreLeftOutAndTickWrapsDoNotMatter) {
    struct Case {
        uint32_t start;
        // A pauseAt of 0 likewise means never paused, so no row can use tick 0 as a real pause or
        // resume time.
        uint32_t pauseAt, resumeAt;  // resumeAt 0: never resumed
        uint32_t now;
        uint32_t expected;
    };
    // Elapsed is now - start less the paused stretch: 6000 - 1000 - 3000 = 2000. In the last row
    // the unsigned subtraction 0x800 - 0xFFFFF000 wraps to 0x1800, the true distance.
    const Case cases[] = {
        {1000, 0, 0, 4500, 3500},
        {1000, 2000, 5000, 6000, 2000},       // 3 s paused
        {1000, 2000, 0, 9000, 1000},          // still paused: time stands
        {0xFFFFF000u, 0, 0, 0x00000800u, 0x1800},  // the tick count wrapped
    };
    for (const Case& c : cases) {
        fw::RecordingClock clock;
        clock.Start(c.start);
        if (c.pauseAt) clock.Pause(c.pauseAt);
        if (c.resumeAt) clock.Resume(c.resumeAt);
        EXPECT_EQ(clock.Elapsed(c.now), c.expected) << c.start << " " << c.now;
        EXPECT_EQ(clock.Paused(), c.pauseAt != 0 && c.resumeAt == 0);
    }
}

// Ticks of the frame timer at given recorded times: how many read a frame and
// how many frame periods went by without a read (counted as dropped).
TEST(FrameTicks, ReadsOncePerPeriodAndCountsPeriodsWithoutARead) {
    constexpr uint32_t kRestart = 0xFFFFFFFFu;  // the give-up question was answered No here
    auto every = [](uint32_t microseconds, uint32_t until) {
        std::vector<uint32_t> times;
        // The time is summed in microseconds and cut to milliseconds only on output, so steps of
        // 46.875 ms give 0, 46, 93, 140 without drifting. 64 bits keep the sum from wrapping.
        for (uint64_t t = 0; t / 1000 <= until; t += microseconds) times.push_back(uint32_t(t / 1000));
        return times;
    };
    struct Case {
        const char* name;
        uint32_t periodMs;
        std::vector<uint32_t> times;
        uint32_t reads, missed;
    };
    // The rows follow from giving a tick at t the period t / periodMs. With 66 ms, ticks at 99 and
    // 300 fall in periods 1 and 4, so 2 and 3 were missed. Ticks 78.125 ms apart come 129 times in
    // 10 s, each in a period of its own, and 152 - 129 leaves 23 empty.
    const Case cases[] = {
        {"on time, twice a period", 66, {0, 33, 66, 99, 132}, 3, 0},
        // Windows rounds a 33 ms timer up to three system ticks: still one read in every period.
        {"10 s of a timer rounded up to 46.9 ms", 66, every(46875, 10000), 10000 / 66 + 1, 0},
        // A timer of a whole period rounded up to 78 ms leaves a period empty now and then.
        {"10 s of ticks 78.1 ms apart", 66, every(78125, 10000), 129, 23},
        {"one tick late by three periods", 66, {0, 33, 66, 99, 300, 330}, 4, 2},
        {"a tick exactly at the end of a skipped period", 100, {0, 50, 100, 300}, 3, 1},
        {"ticks within one period read once", 33, {0, 10, 20, 32}, 1, 0},
        {"nothing held back on purpose counts", 66, {0, 66, kRestart, 400, 433, 470}, 4, 0},
        {"counting goes on after the question", 66, {0, kRestart, 400, 600}, 3, 2},
    };
    for (const Case& c : cases) {
        fw::FrameTicks ticks(c.periodMs);
        // Two ticks per period leave room for a timer that fires late; the division rounds down,
        // so 33 gives 16.
        EXPECT_EQ(ticks.TimerMs(), c.periodMs / 2) << c.name;
        uint32_t reads = 0, missed = 0;
        for (const uint32_t t : c.times) {
            if (t == kRestart) {
                // The marker is not a time and must not reach Next. After Restart the gap up to
                // the next tick isn't counted, but later gaps are: 400 and 600 lie in periods 6
                // and 9, which makes 2 missed.
                ticks.Restart();
                continue;
            }
            const fw::FrameTick tick = ticks.Next(t);
            reads += tick.read ? 1 : 0;
            missed += tick.missed;
            // Missed periods are reported only together with a read, so adding them up counts none
            // of them twice.
            EXPECT_TRUE(tick.read || tick.missed == 0) << c.name << " at " << t;
        }
        EXPECT_EQ(reads, c.reads) << c.name;
        EXPECT_EQ(missed, c.missed) << c.name;
    }
}

TEST(FramePool, HandsOutOnlyFramesNobodyElseHoldsAndKeepsAtMostItsNumber) {
    // Frames are 4 x 3, and the pool keeps at most two of them for reuse.
    fw::FramePool pool(4, 3, 2);
    fw::ImagePtr a = pool.Take();
    fw::ImagePtr b = pool.Take();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->width, 4);
    EXPECT_EQ(a->height, 3);
    // The address is noted before the reset so it can be compared afterwards; the pool still holds
    // the frame, so it stays alive.
    fw::Image* const first = a.get();
    a.reset();  // the encoder let it go
    fw::ImagePtr c = pool.Take();
    EXPECT_EQ(c.get(), first) << "used again";
    // Both kept frames are held: a new one.
    fw::ImagePtr d = pool.Take();
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    fw::Image* const second = b.get();
    b.reset();
    // Of the two kept frames only the one just let go is free, so it must come back, although d
    // was handed out in between.
    fw::ImagePtr e = pool.Take();
    EXPECT_EQ(e.get(), second);
    EXPECT_NE(e, d);
}

TEST(RecordText, StatusLineAndSize) {
    // Seconds are cut, not rounded, so 7400 ms shows as 00:07. 1258291 bytes are just under 1.2 x
    // 1024 x 1024. The part about dropped frames appears only when there are some.
    EXPECT_EQ(fw::RecordStatusText(7400, 105, 1258291, 0, false), L"录制中 00:07 · 105 帧 · 约 1.2 MB");
    EXPECT_EQ(fw::RecordStatusText(61000, 915, 348000, 3, false), L"录制中 01:01 · 915 帧 · 约 340 KB · 丢弃 3 帧");
    EXPECT_EQ(fw::RecordStatusText(600000, 9000, 0, 0, true), L"已暂停 10:00 · 9000 帧 · 约 0 KB");
    EXPECT_EQ(fw::ApproximateSizeText(1024 * 1024), L"约 1.0 MB");
    // A single byte shows as 1 KB, while 0 stays 0 KB as in the paused line above.
    EXPECT_EQ(fw::ApproximateSizeText(1), L"约 1 KB");
}

TEST(RecordText, FileNameFromThePatternWithModeGifAndGifSuffix) {
    const fw::PatternValues values = fw::PatternSampleValues(800, 600);
    // {mode} turns into gif, and the pattern's .png ending is replaced, in either letter case. A
    // pattern without an ending just gets .gif added, and an unknown placeholder throws.
    EXPECT_EQ(fw::GifFileName(L"rec_{mode}_{w}x{h}.png", values), L"rec_gif_800x600.gif");
    EXPECT_EQ(fw::GifFileName(L"rec_{mode}", values), L"rec_gif.gif");
    EXPECT_EQ(fw::GifFileName(L"shot.PNG", values), L"shot.gif");
    EXPECT_THROW(fw::GifFileName(L"bad_{nope}.png", values), std::runtime_error);
}

TEST(FrameQueue, RefusesBeyondItsCapacityAndHandsOutWhatWaitsAfterClose) {
    fw::FrameQueue queue(2);
    EXPECT_TRUE(queue.TryPush({Solid(2, 2, 1), 0}));
    EXPECT_TRUE(queue.TryPush({Solid(2, 2, 2), 10}));
    EXPECT_TRUE(queue.Full());
    // Taken while both queued frames are still charged, so the check after the refusal sees only
    // what the third frame might have left behind.
    const uint32_t charged = fw::PixelBudget::Outstanding();
    EXPECT_FALSE(queue.TryPush({Solid(2, 2, 3), 20}));
    EXPECT_EQ(fw::PixelBudget::Outstanding(), charged) << "a refused frame is let go at once";
    // Closing doesn't discard what waits: both frames still come out, oldest first, and only then
    // does Pop return false.
    queue.Close();
    fw::QueuedFrame frame;
    ASSERT_TRUE(queue.Pop(frame));
    EXPECT_EQ(frame.timeMs, 0u);
    ASSERT_TRUE(queue.Pop(frame));
    EXPECT_EQ(frame.timeMs, 10u);
    EXPECT_FALSE(queue.Pop(frame));
    // The capacity shrinks as frames grow: about 1.9 MB each gives 8, about 33 MB gives 2. At 268
    // MB it is still 1, since a queue of 0 could never pass a frame on.
    EXPECT_EQ(fw::FrameQueueCapacity(800 * 600 * 4), 8u);
    EXPECT_EQ(fw::FrameQueueCapacity(3840ull * 2160 * 4), 2u);
    EXPECT_EQ(fw::FrameQueueCapacity(8192ull * 8192 * 4), 1u);
}

class GifRecordingFileTest : public fwtest::ComTest {};

TEST_F(GifRecordingFileTest, FramesGoThroughTheWorkerIntoAPublishedNumberedFile) {
    fwtest::TempDir dir;
    fwtest::WriteFileBytes(dir / L"rec.gif", "taken");
    fw::SaveOutcome outcome;
    {
        // The inner scope destroys the recording before the folder is checked for leftover
        // temporary files.
        fw::GifRecordingFile file(6, 4, dir.path(), 77);
        const std::wstring temporary = file.TemporaryPath();
        EXPECT_EQ(fwtest::ListFiles(dir.path(), L".Fernwick-*").size(), 1u);
        // Red comes twice, so four frames make three images, and the first one lasts 20
        // hundredths.
        const uint32_t colours[] = {0xFF0000u, 0xFF0000u, 0x00FF00u, 0x0000FFu};
        uint32_t t = 0;
        for (uint32_t c : colours) {
            while (file.QueueFull()) Sleep(1);  // this test wants every frame
            EXPECT_TRUE(file.Offer(Solid(6, 4, c), t));
            t += 100;
        }
        ASSERT_TRUE(file.Finish(400));
        EXPECT_EQ(file.Frames(), 4u);
        // The size is compared before Publish, while the file still has its temporary name.
        EXPECT_EQ(file.Bytes(), fwtest::ReadFileBytes(temporary).size());
        outcome = file.Publish(dir / L"rec.gif", true, fw::PublishSystem::Real());
    }
    ASSERT_TRUE(outcome.published) << std::string(outcome.error.begin(), outcome.error.end());
    // The wanted name is taken, so the recording gets a number and the existing file keeps its
    // content.
    EXPECT_EQ(outcome.path, dir / L"rec_001.gif");
    EXPECT_EQ(fwtest::ReadFileBytes(dir / L"rec.gif"), "taken");
    EXPECT_TRUE(fwtest::ListFiles(dir.path(), L".Fernwick-*").empty());
    const fwtest::DecodedGif gif = fwtest::ReadGifWithWic(fwtest::ReadFileBytes(outcome.path));
    ASSERT_EQ(gif.hr, S_OK);
    ASSERT_EQ(gif.images.size(), 3u);
    EXPECT_EQ(gif.images[0].delay, 20);
    EXPECT_EQ(gif.images[1].delay, 10);
    EXPECT_EQ(gif.images[2].delay, 10);
    EXPECT_EQ(gif.images[2].bgra[0], 0xFF);  // blue
}

TEST_F(GifRecordingFileTest, AFileNeverPublishedLeavesNothingAndReleasesItsFrames) {
    fwtest::TempDir dir;
    const uint32_t before = fw::PixelBudget::Outstanding();
    {
        fw::GifRecordingFile file(64, 64, dir.path(), 78);
        // The results of Offer are ignored because refused frames don't matter here. Neither
        // Finish nor Publish is called, so the destructor alone has to clean up, with frames
        // possibly still waiting.
        for (uint32_t t = 0; t < 40; ++t) file.Offer(Solid(64, 64, t * 0x030201u), t * 33);
    }
    EXPECT_TRUE(fwtest::ListFiles(dir.path()).empty());
    // Queued, refused and encoded frames must all have given back their share of the pixel budget
    // by now.
    EXPECT_EQ(fw::PixelBudget::Outstanding(), before);
    EXPECT_THROW(fw::GifRecordingFile(8, 8, dir / L"missing\\folder", 79), std::runtime_error);
}

}  // namespace
