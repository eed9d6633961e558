#include "record/median_cut.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace fw {

namespace {
constexpr int kBits = 5;
constexpr int kSide = 1 << kBits;
constexpr size_t kBins = size_t(kSide) * kSide * kSide;

size_t BinOf(int r, int g, int b) { return (size_t(r) << (2 * kBits)) | (size_t(g) << kBits) | size_t(b); }

struct Histogram {
    const std::vector<uint32_t>& count;
    const std::vector<uint64_t>& sum;  // r, g, b per bin
};

struct Box {
    std::array<int, 3> lo{};
    std::array<int, 3> hi{};
    uint64_t pixels = 0;

    int Span(int axis) const { return hi[size_t(axis)] - lo[size_t(axis)]; }
    int LongestAxis() const {
        int best = 1;  // green first: the eye tells its steps apart best
        if (Span(0) > Span(best)) best = 0;
        if (Span(2) > Span(best)) best = 2;
        return best;
    }
    bool Splittable() const { return Span(0) > 0 || Span(1) > 0 || Span(2) > 0; }
};

template <class F>
void ForEachBin(const Box& box, F f) {
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) f(r, g, b, BinOf(r, g, b));
}

// Narrows the box to the bins that hold pixels and counts them.
void Shrink(Box& box, const Histogram& h) {
    Box tight;
    tight.lo = {kSide, kSide, kSide};
    tight.hi = {-1, -1, -1};
    ForEachBin(box, [&](int r, int g, int b, size_t bin) {
        if (h.count[bin] == 0) return;
        const std::array<int, 3> c{r, g, b};
        for (size_t a = 0; a < 3; ++a) {
            tight.lo[a] = std::min(tight.lo[a], c[a]);
            tight.hi[a] = std::max(tight.hi[a], c[a]);
        }
        tight.pixels += h.count[bin];
    });
    box = tight;
}

// Cuts the box across its longest side where half its pixels lie on each side.
Box Split(Box& box, const Histogram& h) {
    const int axis = box.LongestAxis();
    std::array<uint64_t, kSide> slice{};
    ForEachBin(box, [&](int r, int g, int b, size_t bin) {
        const std::array<int, 3> c{r, g, b};
        slice[size_t(c[size_t(axis)])] += h.count[bin];
    });
    const int lo = box.lo[size_t(axis)];
    const int hi = box.hi[size_t(axis)];
    int cut = lo;
    uint64_t below = slice[size_t(lo)];
    while (cut + 1 < hi && below * 2 < box.pixels) below += slice[size_t(++cut)];
    Box upper = box;
    box.hi[size_t(axis)] = cut;
    upper.lo[size_t(axis)] = cut + 1;
    Shrink(box, h);
    Shrink(upper, h);
    return upper;
}

uint32_t MeanColour(const Box& box, const Histogram& h) {
    uint64_t n = 0, r = 0, g = 0, b = 0;
    ForEachBin(box, [&](int, int, int, size_t bin) {
        n += h.count[bin];
        r += h.sum[bin * 3];
        g += h.sum[bin * 3 + 1];
        b += h.sum[bin * 3 + 2];
    });
    if (n == 0) return 0;
    return uint32_t((r + n / 2) / n) << 16 | uint32_t((g + n / 2) / n) << 8 | uint32_t((b + n / 2) / n);
}

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
}  // namespace

std::vector<uint32_t> MedianCutPalette(const Image& frame, const PixelRect& rect, size_t maxColours,
                                       PaletteScratch& scratch) {
    std::vector<uint32_t>& count = scratch.count;
    std::vector<uint64_t>& sum = scratch.sum;
    count.assign(kBins, 0);
    sum.assign(kBins * 3, 0);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const uint8_t* p = frame.Row(y) + size_t(rect.left) * 4;
        for (int32_t x = rect.left; x < rect.right; ++x, p += 4) {
            const size_t bin = BinOf(p[2] >> (8 - kBits), p[1] >> (8 - kBits), p[0] >> (8 - kBits));
            ++count[bin];
            sum[bin * 3] += p[2];
            sum[bin * 3 + 1] += p[1];
            sum[bin * 3 + 2] += p[0];
        }
    }
    const Histogram h{count, sum};
    std::vector<Box> boxes(1);
    boxes[0].hi = {kSide - 1, kSide - 1, kSide - 1};
    Shrink(boxes[0], h);
    if (boxes[0].pixels == 0) return {};
    while (boxes.size() < maxColours) {
        // The box with the most pixels times its longest side goes next; the
        // first of equals, so that the order never depends on anything else.
        size_t best = boxes.size();
        uint64_t bestWeight = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!boxes[i].Splittable()) continue;
            const uint64_t weight = boxes[i].pixels * uint64_t(boxes[i].Span(boxes[i].LongestAxis()) + 1);
            if (weight > bestWeight) {
                bestWeight = weight;
                best = i;
            }
        }
        if (best == boxes.size()) break;
        boxes.push_back(Split(boxes[best], h));
    }
    std::vector<uint32_t> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes) palette.push_back(MeanColour(box, h));
    return palette;
}

void DitherToPalette(const Image& frame, const PixelRect& rect, const std::vector<uint32_t>& palette,
                     std::vector<uint8_t>& indices, PaletteScratch& scratch) {
    const size_t width = size_t(rect.Width());
    indices.resize(width * size_t(rect.Height()));
    // The nearest palette entry for each 15-bit colour, found on first use
    // from the bin's centre, so that it depends on the bin alone. Equal
    // distances go to the lowest index. The entries are searched outwards
    // from the centre's green, which weighs most, and the search on a side
    // ends where green alone is farther than the best found. The entry the
    // pixel before took is tried first: near colours lie side by side, and a
    // close first guess ends the search early.
    struct Entry {
        int g, r, b, index;
    };
    std::vector<Entry> byIndex;
    byIndex.reserve(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
        byIndex.push_back({int(palette[i] >> 8 & 0xFF), int(palette[i] >> 16 & 0xFF), int(palette[i] & 0xFF), int(i)});
    }
    std::vector<Entry> byGreen = byIndex;
    uint8_t previous = 0;
    std::sort(byGreen.begin(), byGreen.end(),
              [](const Entry& a, const Entry& b) { return a.g != b.g ? a.g < b.g : a.index < b.index; });
    std::vector<int16_t>& nearest = scratch.nearest;
    nearest.assign(kBins, -1);
    auto lookup = [&](int r, int g, int b) -> uint8_t {
        const size_t bin = BinOf(r >> 3, g >> 3, b >> 3);
        if (nearest[bin] < 0) {
            const int cr = (r & ~7) | 4, cg = (g & ~7) | 4, cb = (b & ~7) | 4;
            int best = 0;
            int bestDistance = 0x7FFFFFFF;
            auto consider = [&](const Entry& e) {
                const int dr = e.r - cr, dg = e.g - cg, db = e.b - cb;
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestDistance || (d == bestDistance && e.index < best)) {
                    bestDistance = d;
                    best = e.index;
                }
            };
            if (!byIndex.empty()) consider(byIndex[previous]);
            const auto start = std::lower_bound(byGreen.begin(), byGreen.end(), cg,
                                                [](const Entry& e, int green) { return e.g < green; });
            for (auto it = start; it != byGreen.end() && 4 * (it->g - cg) * (it->g - cg) <= bestDistance; ++it) {
                consider(*it);
            }
            for (auto it = start; it != byGreen.begin();) {
                --it;
                if (4 * (it->g - cg) * (it->g - cg) > bestDistance) break;
                consider(*it);
            }
            nearest[bin] = int16_t(best);
        }
        previous = uint8_t(nearest[bin]);
        return previous;
    };

    // Errors in sixteenths, one guard column on each side. The share passed
    // to the right stays in registers: the very next pixel needs it, and a
    // round trip through memory would hold up every pixel of the row.
    std::vector<int32_t> current((width + 2) * 3), next((width + 2) * 3);
    uint8_t* target = indices.data();
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        std::fill(next.begin(), next.end(), 0);
        const uint8_t* p = frame.Row(y) + size_t(rect.left) * 4;
        int32_t rightR = 0, rightG = 0, rightB = 0;
        for (size_t x = 0; x < width; ++x, p += 4) {
            const int32_t* e = &current[(x + 1) * 3];
            const int r = Clamp255(p[2] + ((e[0] + rightR + 8) >> 4));
            const int g = Clamp255(p[1] + ((e[1] + rightG + 8) >> 4));
            const int b = Clamp255(p[0] + ((e[2] + rightB + 8) >> 4));
            const uint8_t index = lookup(r, g, b);
            *target++ = index;
            const uint32_t c = palette[index];
            const int32_t er = r - int(c >> 16 & 0xFF), eg = g - int(c >> 8 & 0xFF), eb = b - int(c & 0xFF);
            int32_t* down = &next[(x + 1) * 3];
            rightR = er * 7;
            rightG = eg * 7;
            rightB = eb * 7;
            down[-3] += er * 3;
            down[-2] += eg * 3;
            down[-1] += eb * 3;
            down[0] += er * 5;
            down[1] += eg * 5;
            down[2] += eb * 5;
            down[3] += er;
            down[4] += eg;
            down[5] += eb;
        }
        current.swap(next);
    }
}

}  // namespace fw
