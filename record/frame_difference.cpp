/*
 * Trims equal rows from the top and bottom with whole-row compares, then finds the columns pixel
 * by pixel in the rows that remain. The right and bottom edges are exclusive.
 */
#include "record/frame_difference.h"

#include <cstring>

namespace fw {

namespace {
bool RowsEqual(const Image& a, const Image& b, int32_t y) {
    return std::memcmp(a.Row(y), b.Row(y), a.Stride()) == 0;
}

uint32_t Pixel(const Image& image, int32_t x, int32_t y) {
    uint32_t v;
    std::memcpy(&v, image.Row(y) + size_t(x) * 4, 4);
    return v;
}
}  // namespace

PixelRect ChangedRect(const Image& previous, const Image& current) {
    int32_t top = 0;
    while (top < current.height && RowsEqual(previous, current, top)) ++top;
    if (top == current.height) return {};
    // Row top is known to differ, so at least that row stays.
    int32_t bottom = current.height;
    while (bottom > top + 1 && RowsEqual(previous, current, bottom - 1)) --bottom;

    // Columns: each row narrows the search to what lies outside the span found so far.
    int32_t left = current.width, right = 0;
    // If the first row differs at columns 3 to 5, the span is 3 to 6; later rows are then searched
    // only left of 3 and from 6 on.
    for (int32_t y = top; y < bottom; ++y) {
        int32_t x = 0;
        while (x < left && Pixel(previous, x, y) == Pixel(current, x, y)) ++x;
        if (x < left) left = x;
        int32_t r = current.width;
        while (r > right && r > left && Pixel(previous, r - 1, y) == Pixel(current, r - 1, y)) --r;
        if (r > right) right = r;
    }
    return {left, top, right, bottom};
}

}  // namespace fw
