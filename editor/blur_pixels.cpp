#include "editor/blur_pixels.h"

#include <algorithm>
#include <new>
#include <vector>

#include "capture/pixel_budget.h"

namespace fw {
namespace {

// Three passes of a box this wide give the spread of a Gaussian with the
// radius as about twice its deviation.
int32_t PassRadius(int32_t radius) { return std::max(1, (radius + 1) / 2); }

// One box pass over n samples of three channels, step apart, through line
// (a copy of the samples): every output is the mean of the 2r + 1 samples
// around it, the ends repeated. Integer sums, rounded, so both widths agree.
void BoxPass(uint8_t* first, ptrdiff_t step, int32_t n, int32_t r, uint8_t* line) {
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* p = first + i * step;
        line[3 * i] = p[0];
        line[3 * i + 1] = p[1];
        line[3 * i + 2] = p[2];
    }
    const uint32_t span = uint32_t(2 * r + 1);
    auto at = [&](int32_t i, int c) { return line[3 * std::clamp(i, 0, n - 1) + c]; };
    uint32_t sum[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        for (int32_t i = -r; i <= r; ++i) sum[c] += at(i, c);
    }
    for (int32_t i = 0; i < n; ++i) {
        uint8_t* p = first + i * step;
        for (int c = 0; c < 3; ++c) {
            p[c] = static_cast<uint8_t>((sum[c] + span / 2) / span);
            sum[c] += at(i + r + 1, c);
            sum[c] -= at(i - r, c);
        }
    }
}

}  // namespace

int32_t BlurRadius(int32_t width) {
    if (width <= 1) return 4;
    if (width <= 3) return 8;
    if (width <= 6) return 14;
    return 26;
}

void BlurPixels(uint8_t* bits, size_t stride, const RECT& box, int32_t radius) {
    const int32_t w = box.right - box.left;
    const int32_t h = box.bottom - box.top;
    if (w <= 0 || h <= 0 || radius <= 0) return;
    const int32_t r = PassRadius(radius);
    const size_t lineBytes = size_t(std::max(w, h)) * 3;
    BudgetReservation charge;
    charge.reserve(static_cast<uint32_t>(lineBytes));
    std::vector<uint8_t> line(lineBytes);
    uint8_t* origin = bits + size_t(box.top) * stride + size_t(box.left) * 4;
    for (int pass = 0; pass < 3; ++pass) {
        for (int32_t y = 0; y < h; ++y) BoxPass(origin + size_t(y) * stride, 4, w, r, line.data());
    }
    // Columns one after another read memory a row apart; the passes go down
    // a column while it is in the cache.
    for (int32_t x = 0; x < w; ++x) {
        for (int pass = 0; pass < 3; ++pass) {
            BoxPass(origin + size_t(x) * 4, static_cast<ptrdiff_t>(stride), h, r, line.data());
        }
    }
}

}  // namespace fw
