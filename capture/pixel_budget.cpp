/*
 * Keeps the byte count behind pixel memory and allocates the pages charged to it.
 * BudgetAllocatePages charges first and allocates second, with a reservation undoing the charge if
 * allocation fails; BudgetFreePages returns the same rounded amount.
 */
#include "capture/pixel_budget.h"

#include <windows.h>

#include <stdexcept>

namespace fw {

std::atomic<uint32_t> PixelBudget::outstanding_{0};

void PixelBudget::Charge(uint32_t n) {
    uint32_t current = outstanding_.load(std::memory_order_acquire);
    for (;;) {
        // Compare against the room left: current + n could wrap.
        if (kPixelBudgetLimit - current < n) throw std::bad_alloc();
        // A failed exchange reloads current, so the next round checks the room again against the
        // newest count.
        if (outstanding_.compare_exchange_weak(current, current + n, std::memory_order_acq_rel,
                                               std::memory_order_acquire)) {
            return;
        }
    }
}

uint32_t ImageByteSize(int64_t width, int64_t height) {
    // Limiting each side to 2^26 first keeps the product within 2^52.
    if (width <= 0 || height <= 0 || width > kMaxImagePixels || height > kMaxImagePixels ||
        width * height > kMaxImagePixels) {
        throw std::runtime_error("pixel budget");
    }
    return static_cast<uint32_t>(width * height * 4);
}

void BudgetPlan::Check() const {
    if (total_ > kPixelBudgetLimit) throw std::runtime_error("pixel budget exceeded");
}

void BudgetReservation::reserve(uint32_t n) {
    // The old charge goes first, so if the new one throws the reservation is left holding nothing.
    release();
    PixelBudget::Charge(n);
    bytes_ = n;
}

void BudgetReservation::release() {
    if (bytes_ != 0) {
        PixelBudget::Release(bytes_);
        bytes_ = 0;
    }
}

void* BudgetAllocatePages(size_t n) {
    if (n == 0) return nullptr;
    // Checking before rounding keeps the addition from wrapping and the 32-bit cast exact.
    if (n > kPixelBudgetLimit) throw std::bad_alloc();
    const size_t rounded = BudgetRoundedSize(n);
    BudgetReservation charge;
    charge.reserve(static_cast<uint32_t>(rounded));
    void* p = VirtualAlloc(nullptr, rounded, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!p) throw std::bad_alloc();  // the reservation gives the charge back
    // From here the charge belongs to the pages, until BudgetFreePages releases it.
    charge.dismiss();
    return p;
}

void BudgetFreePages(void* p, size_t n) {
    if (!p) return;
    VirtualFree(p, 0, MEM_RELEASE);
    // n must be the size that was allocated; 5000 bytes were charged as 8192 and are released as
    // 8192.
    PixelBudget::Release(static_cast<uint32_t>(BudgetRoundedSize(n)));
}

}  // namespace fw
