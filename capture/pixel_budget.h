#pragma once
// One process-wide byte budget for all pixel memory, charged lock-free so that
// images may be released on the save worker as well as on the UI thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace fw {

constexpr uint32_t kPixelBudgetLimit = 0x10000000u;  // 256 MiB
constexpr int64_t kMaxImagePixels = 0x4000000;       // 64 Mi pixels
constexpr size_t kBudgetPageSize = 4096;

class PixelBudget {
public:
    static uint32_t Outstanding() { return outstanding_.load(std::memory_order_acquire); }
    // Charges n bytes or throws std::bad_alloc; nothing stays charged on failure.
    static void Charge(uint32_t n);
    static void Release(uint32_t n) { outstanding_.fetch_sub(n, std::memory_order_acq_rel); }

private:
    static std::atomic<uint32_t> outstanding_;
};

// width × height × 4, or std::runtime_error("pixel budget") for an empty size or
// more than 64 Mi pixels. Computed in 64 bits so that no product wraps.
uint32_t ImageByteSize(int64_t width, int64_t height);

// Adds planned byte counts before a multi-part operation allocates anything;
// Check() throws "pixel budget exceeded" when the total passes the limit.
class BudgetPlan {
public:
    BudgetPlan& Add(uint64_t bytes) { total_ += bytes; return *this; }
    uint64_t Total() const { return total_; }
    void Check() const;

private:
    uint64_t total_ = 0;
};

// A charge held by one owner; released by its destructor.
class BudgetReservation {
public:
    BudgetReservation() = default;
    ~BudgetReservation() { release(); }
    BudgetReservation(const BudgetReservation&) = delete;
    BudgetReservation& operator=(const BudgetReservation&) = delete;

    void reserve(uint32_t n);
    void release();
    // Hands the charge over to whoever keeps the memory; nothing is released.
    void dismiss() { bytes_ = 0; }
    uint32_t bytes() const { return bytes_; }

private:
    uint32_t bytes_ = 0;
};

// Page-granular storage straight from the virtual-memory allocator, charged to
// the budget, so that freeing a large capture returns its memory at once.
void* BudgetAllocatePages(size_t n);
void BudgetFreePages(void* p, size_t n);
constexpr size_t BudgetRoundedSize(size_t n) { return (n + kBudgetPageSize - 1) / kBudgetPageSize * kBudgetPageSize; }

template <class T>
struct BudgetAllocator {
    using value_type = T;
    BudgetAllocator() noexcept = default;
    template <class U>
    BudgetAllocator(const BudgetAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(BudgetAllocatePages(count * sizeof(T)));
    }
    void deallocate(T* p, size_t count) noexcept { BudgetFreePages(p, count * sizeof(T)); }

    template <class U>
    bool operator==(const BudgetAllocator<U>&) const noexcept { return true; }
};

}  // namespace fw
