// Times one stitching step of a scrolling capture for a 1920×1000 area: the
// new read's row hashes, the search for the move and the rows appended. Also
// the worst case, a page whose visible rows are all alike, where every
// distance has to be counted out (one line among blank ones); and an area
// with a scroll bar whose thumb moves at every step: the first step, where
// the columns that move are found, and the steps after it. Prints "name<TAB>median ms" lines.
// Usage: scroll_bench.exe [RUNS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench_timing.h"
#include "scroll/stitcher.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1000;
constexpr int32_t kHeader = 60;
constexpr int32_t kFooter = 40;
constexpr int32_t kMove = 120;

constexpr int32_t kScrollBar = 17;

std::vector<uint32_t> Frame(int32_t offset, bool blank, bool scrollBar = false) {
    std::vector<uint32_t> px(size_t(kWidth) * kHeight);
    const int32_t thumbTop = offset / 4, thumbRows = 80;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint32_t seed = uint32_t(y) * 0x10001u;
        if (y >= kHeader && y < kHeight - kFooter) seed = blank ? (offset + y == 600 ? 99u : 7u) : uint32_t(offset + y) * 2654435761u;
        for (int32_t x = 0; x < kWidth; ++x) px[size_t(y) * kWidth + size_t(x)] = 0xFF000000u | ((seed + uint32_t(x) * 40503u) & 0xFFFFFFu);
        if (scrollBar) {
            const uint32_t bar = y >= thumbTop && y < thumbTop + thumbRows ? 0xFF707070u : 0xFFE8E8E8u;
            std::fill(px.begin() + ptrdiff_t(y) * kWidth + (kWidth - kScrollBar), px.begin() + ptrdiff_t(y + 1) * kWidth, bar);
        }
    }
    return px;
}

fw::FrameView View(const std::vector<uint32_t>& px) {
    return {reinterpret_cast<const uint8_t*>(px.data()), kWidth, kHeight, size_t(kWidth) * 4};
}

double StepMs(int runs, bool blank, bool scrollBar = false) {
    const auto a = Frame(0, blank, scrollBar);
    const auto b = Frame(kMove, blank, scrollBar);
    fw::StitchState state;
    fw::StartStitch(state, View(a), std::nullopt);
    bool forward = true;
    return fwbench::MedianMs(runs, [&] {
        // Back and forth between two reads: every step is a full search.
        fw::StitchFrame(state, View(forward ? b : a), {1, std::nullopt});
        forward = !forward;
    });
}

// The first step of a fresh picture: no column is known yet to stand still;
// the rows it adds are the first to be committed.
double FirstStepMs(int runs, bool scrollBar) {
    const auto a = Frame(0, false, scrollBar);
    const auto b = Frame(kMove, false, scrollBar);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        fw::StitchState state;
        fw::StartStitch(state, View(a), std::nullopt);
        const auto start = std::chrono::steady_clock::now();
        fw::StitchFrame(state, View(b), {1, std::nullopt});
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 41;
    fwbench::Report("scroll_stitch_step_1920x1000", StepMs(runs, false));
    fwbench::Report("scroll_stitch_step_1920x1000_alike_rows", StepMs(runs, true));
    fwbench::Report("scroll_stitch_step_1920x1000_scroll_bar", StepMs(runs, false, true));
    fwbench::Report("scroll_stitch_first_step_1920x1000", FirstStepMs(runs, false));
    fwbench::Report("scroll_stitch_first_step_1920x1000_scroll_bar", FirstStepMs(runs, true));
    return 0;
}
