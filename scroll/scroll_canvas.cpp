/*
 * Holds one growing 4-byte-per-pixel picture in a single reserved address range. The constructor
 * fixes the width and the row limit, Resize commits memory as rows are added, and the destructor
 * gives back both the range and the budget charge. Because the base never moves, row pointers stay
 * valid while the picture grows.
 */
#include "scroll/scroll_canvas.h"

#include <windows.h>

#include <new>
#include <stdexcept>

#include "capture/pixel_budget.h"

namespace fw {

namespace {
// Committing in larger steps keeps the number of calls small while a page grows.
constexpr size_t kCommitStep = 1 << 20;
}

ScrollCanvas::ScrollCanvas(int32_t width) {
    if (width <= 0 || width > kScrollMaxPixels) throw std::runtime_error("pixel budget");
    width_ = width;
    // Rounded down: a width of 1920 gives 16777216 / 1920 = 8738 rows.
    maxRows_ = static_cast<int32_t>(kScrollMaxPixels / width);
    reserved_ = BudgetRoundedSize(size_t(maxRows_) * Stride());
    base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, reserved_, MEM_RESERVE, PAGE_NOACCESS));
    if (!base_) throw std::bad_alloc();
}

ScrollCanvas::~ScrollCanvas() {
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    if (committed_) PixelBudget::Release(static_cast<uint32_t>(committed_));
}

void ScrollCanvas::Resize(int32_t rows) {
    if (rows < 0 || rows > maxRows_) throw std::runtime_error("pixel budget");
    const size_t needed = size_t(rows) * Stride();
    if (needed > committed_) {
        // Rounded up to whole steps: 768000 bytes needed commit 1048576.
        size_t target = (needed + kCommitStep - 1) / kCommitStep * kCommitStep;
        if (target > reserved_) target = reserved_;
        const size_t more = target - committed_;
        BudgetReservation charge;
        charge.reserve(static_cast<uint32_t>(more));
        if (!VirtualAlloc(base_ + committed_, more, MEM_COMMIT, PAGE_READWRITE)) throw std::bad_alloc();
        charge.dismiss();
        // Set only after charge and commit succeeded, so a throw leaves the old size in force.
        // Fewer rows never decommit.
        committed_ = target;
    }
    rows_ = rows;
}

}  // namespace fw
