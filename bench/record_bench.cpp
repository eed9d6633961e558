// Times one frame of a GIF recording of an 800×600 area at 15 fps: the screen
// read alone, and read + compare + palette + LZW for changing content, both
// for interface-like content (at most 256 colours, a block moving over it)
// and photo-like content changing everywhere (median cut and dithering on the
// whole frame), also without the read. Also the size of 10 s of an unchanging
// area, and the frames read and dropped in a 10 s recording paced in real
// time (150 at 15 fps). Prints "name<TAB>value" lines.
// Usage: record_bench.exe [FRAMES]
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "capture/dib_surface.h"
#include "capture/image.h"
#include "capture/screen_bands.h"
#include "record/colour_palette.h"
#include "record/frame_difference.h"
#include "record/frame_pool.h"
#include "record/frame_ticks.h"
#include "record/gif_frame_encoder.h"
#include "record/gif_lzw.h"
#include "record/gif_recording_file.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr uint32_t kPeriodMs = 66;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

void ReadScreen(fw::DibSurface& surface) {
    HDC screen = GetDC(nullptr);
    fw::CopyScreenArea(surface.dc(), screen, fw::PixelRect{0, 0, kWidth, kHeight});
    ReleaseDC(nullptr, screen);
}

// Window-like content: a few flat colours and text-like dots, with a block
// that moves 6 pixels a frame.
fw::ImagePtr InterfaceFrame(int n) {
    fw::ImagePtr image = fw::CreateImage(kWidth, kHeight);
    const int32_t bx = 40 + (n * 6) % 600, by = 200 + (n * 2) % 300;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image->Row(y));
        for (int32_t x = 0; x < kWidth; ++x) {
            uint32_t c = y < 40 ? 0xFF2B579Au : 0xFFF3F3F3u;
            if (y >= 60 && (y % 20) < 12 && ((x * 7 + y * 3) % 11) < 4) c = 0xFF202020u;
            if (x >= bx && x < bx + 120 && y >= by && y < by + 80) c = 0xFF000000u | uint32_t(0x3070D0 + (y - by) * 2);
            row[x] = c;
        }
    }
    return image;
}

// Photo-like content drifting every frame: every pixel changes, thousands of colours.
fw::ImagePtr PhotoFrame(int n) {
    fw::ImagePtr image = fw::CreateImage(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image->Row(y));
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t noise = (uint32_t(x) * 7919u ^ uint32_t(y) * 104729u) % 13u;
            const uint32_t r = (uint32_t(x + n * 3) * 255 / kWidth + noise) & 0xFF;
            const uint32_t g = (uint32_t(y + n * 2) * 255 / kHeight + noise) & 0xFF;
            const uint32_t b = (uint32_t(x + y + n) / 6) & 0xFF;
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return image;
}

// The mean time of read + copy + encode per frame over frames frames; the
// content is made beforehand, so that only the recording's own work counts.
double FrameMs(int frames, fw::ImagePtr (*make)(int), bool withRead) {
    std::vector<fw::ImagePtr> content;
    for (int i = 0; i < 8; ++i) content.push_back(make(i));
    fw::DibSurface surface;
    surface.create(kWidth, kHeight);
    std::vector<uint8_t> out;
    fw::GifFrameEncoder encoder(kWidth, kHeight, out);
    fw::FramePool pool(kWidth, kHeight, 11);
    double total = 0;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        if (withRead) ReadScreen(surface);
        fw::ImagePtr frame = pool.Take();
        // The read's pixels are replaced by the prepared content: the copy costs the same.
        std::memcpy(frame->pixels.data(), content[size_t(i) % content.size()]->pixels.data(), frame->pixels.size());
        encoder.AddFrame(frame, uint32_t(i) * kPeriodMs, out);
        out.clear();
        total += Ms(start);
    }
    return total / frames;
}

// The encoder's stages one by one over the same frames as above: the copy of
// a read into a frame of its own, the comparison with the frame before, the
// palette indices (exact or median cut and dithering) and the LZW coding.
struct Stages {
    double copy = 0, compare = 0, palette = 0, lzw = 0;
};
Stages StageMs(int frames, fw::ImagePtr (*make)(int)) {
    std::vector<fw::ImagePtr> content;
    for (int i = 0; i < 8; ++i) content.push_back(make(i));
    fw::DibSurface surface;
    surface.create(kWidth, kHeight);
    std::memcpy(surface.bits(), content[0]->pixels.data(), content[0]->pixels.size());
    Stages total;
    fw::ImagePtr previous;
    fw::IndexedPixels indexed;
    fw::PaletteScratch scratch;
    std::vector<uint8_t> out;
    fw::FramePool pool(kWidth, kHeight, 11);
    for (int i = 0; i < frames; ++i) {
        auto start = Clock::now();
        fw::ImagePtr frame = pool.Take();
        std::memcpy(frame->pixels.data(), surface.bits(), frame->pixels.size());
        total.copy += Ms(start);
        frame = content[size_t(i) % content.size()];
        start = Clock::now();
        const fw::PixelRect changed = previous ? fw::ChangedRect(*previous, *frame) : fw::PixelRect{0, 0, kWidth, kHeight};
        total.compare += Ms(start);
        previous = frame;
        if (changed.Empty()) continue;
        start = Clock::now();
        fw::IndexPixels(*frame, changed, indexed, scratch);
        total.palette += Ms(start);
        start = Clock::now();
        fw::AppendLzwImageData(out, indexed.indices.data(), indexed.indices.size(),
                               fw::LzwMinimumCodeSize(indexed.palette.size()));
        total.lzw += Ms(start);
        out.clear();
    }
    total.copy /= frames;
    total.compare /= frames;
    total.palette /= frames;
    total.lzw /= frames;
    return total;
}

void ReportStages(const char* content, const Stages& s) {
    const std::string prefix = std::string("record_stage_") + content + "_";
    fwbench::Report((prefix + "copy").c_str(), s.copy);
    fwbench::Report((prefix + "compare").c_str(), s.compare);
    fwbench::Report((prefix + "palette").c_str(), s.palette);
    fwbench::Report((prefix + "lzw").c_str(), s.lzw);
}

double UnchangingBytes(int frames) {
    std::vector<uint8_t> out;
    fw::GifFrameEncoder encoder(kWidth, kHeight, out);
    const fw::ImagePtr still = InterfaceFrame(0);
    for (int i = 0; i < frames; ++i) {
        fw::ImagePtr frame = fw::CreateImage(kWidth, kHeight);
        std::memcpy(frame->pixels.data(), still->pixels.data(), frame->pixels.size());
        encoder.AddFrame(frame, uint32_t(i) * kPeriodMs, out);
    }
    encoder.Finish(uint32_t(frames) * kPeriodMs, out);
    return double(out.size());
}

// A recording paced as the program's timer paces it (twice a frame period),
// photo-like content, through the bounded queue and the worker: how many
// frames were read and how many were dropped, because the queue was full or
// because a whole frame period went by without a read.
struct RealTime {
    int read = 0;
    uint32_t dropped = 0;
};
RealTime InRealTime(int frames) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::vector<fw::ImagePtr> content;
    for (int i = 0; i < 8; ++i) content.push_back(PhotoFrame(i));
    fw::DibSurface surface;
    surface.create(kWidth, kHeight);
    fw::GifRecordingFile file(kWidth, kHeight, folder, 1);
    fw::FramePool pool(kWidth, kHeight, fw::FrameQueueCapacity(uint64_t(kWidth) * kHeight * 4) + 3);
    RealTime result;
    fw::FrameTicks ticks(kPeriodMs);
    const uint32_t endMs = uint32_t(frames) * kPeriodMs;
    const auto start = Clock::now();
    for (uint32_t due = 0;; due += ticks.TimerMs()) {
        while (Ms(start) < double(due)) Sleep(1);
        const uint32_t now = uint32_t(Ms(start));
        if (now >= endMs) break;
        // A timer that could not fire in time fires once, late, not once for every interval missed.
        if (now > due + ticks.TimerMs()) due = now;
        const fw::FrameTick tick = ticks.Next(now);
        if (tick.missed > 0) file.CountDropped(tick.missed);
        if (!tick.read) continue;
        if (file.QueueFull()) {
            file.CountDropped();
            continue;
        }
        ReadScreen(surface);
        fw::ImagePtr frame = pool.Take();
        std::memcpy(frame->pixels.data(), content[size_t(result.read) % content.size()]->pixels.data(),
                    frame->pixels.size());
        file.Offer(frame, uint32_t(Ms(start)));
        ++result.read;
    }
    file.Finish(uint32_t(Ms(start)));
    result.dropped = file.Dropped();
    return result;  // the unpublished file is deleted with the object
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int frames = argc > 1 ? _wtoi(argv[1]) : 150;  // 10 s at 15 fps
    fw::DibSurface surface;
    surface.create(kWidth, kHeight);
    fwbench::Report("record_screen_read_800x600", fwbench::MedianMs(41, [&] { ReadScreen(surface); }));
    fwbench::Report("record_encode_800x600_interface", FrameMs(frames, InterfaceFrame, false));
    fwbench::Report("record_encode_800x600_photo", FrameMs(frames, PhotoFrame, false));
    fwbench::Report("record_frame_800x600_interface", FrameMs(frames, InterfaceFrame, true));
    fwbench::Report("record_frame_800x600_photo", FrameMs(frames, PhotoFrame, true));
    ReportStages("interface", StageMs(frames, InterfaceFrame));
    ReportStages("photo", StageMs(frames, PhotoFrame));
    std::printf("record_10s_unchanging_800x600_bytes\t%.0f\n", UnchangingBytes(frames));
    const RealTime real = InRealTime(frames);
    std::printf("record_10s_photo_frames_read\t%d\n", real.read);
    std::printf("record_10s_photo_frames_dropped\t%u\n", unsigned(real.dropped));
    return 0;
}
