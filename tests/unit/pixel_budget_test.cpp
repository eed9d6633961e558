/*
 * Checks the accounting of pixel memory at each level: the size limit of one image, a plan summed
 * up before any memory is taken, and the shared counter behind PixelBudget::Outstanding().
 * Reservations, the allocator, images and DIB surfaces all charge that one counter, so the tests
 * that touch it read it first as base and expect it back at base in the end. Several tests fill
 * the budget up to a few bytes with a BudgetReservation, then check that the next request is
 * refused and charges nothing. The last two do the same kind of bookkeeping from eight threads at
 * once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "capture/dib_surface.h"
#include "capture/image.h"
#include "capture/pixel_budget.h"

namespace {

using fw::kPixelBudgetLimit;
using fw::PixelBudget;

// Turns a thrown std::runtime_error into its text so a test can compare the reason. std::bad_alloc
// is not a runtime_error and passes through, so a full budget cannot be mistaken for a refused
// size. An action that throws nothing yields a text that matches neither reason.
std::string ReasonOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<no error>";
}

struct ByteSizeCase {
    // 64 bits wide so that a case can exceed 32 bits: 0x100000001 cut to 32 bits would be 1 and
    // look like a valid 1 x 1 image.
    int64_t width;
    int64_t height;
    uint32_t bytes;  // 0: must throw "pixel budget"
};

// The limit counts pixels, not sides: 8192 x 8192 and 1 x 67108864 are both 67108864 pixels, or
// 268435456 bytes at 4 bytes each. One more row or pixel is refused.
TEST(ImageByteSize, AcceptsUpTo64MiPixelsAndRejectsEverythingElse) {
    const ByteSizeCase cases[] = {
        {1, 1, 4},
        {1920, 1080, 1920u * 1080u * 4u},
        {8192, 8192, 268435456u},
        {1, 67108864, 268435456u},
        {67108864, 1, 268435456u},
        {8192, 8193, 0},
        {65536, 1025, 0},
        {1, 67108865, 0},
        {0, 10, 0},
        {10, 0, 0},
        {10, -1, 0},
        {-10, -10, 0},  // a positive product of two negatives is still no size
        {65536, 65537, 0},  // the 32-bit product wraps to 65536
        {65536, 65536, 0},  // the 32-bit product wraps to 0
        {0x100000001LL, 1, 0},
    };
    for (const ByteSizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        if (c.bytes != 0) {
            EXPECT_EQ(fw::ImageByteSize(c.width, c.height), c.bytes);
        } else {
            EXPECT_EQ(ReasonOf([&] { fw::ImageByteSize(c.width, c.height); }), "pixel budget");
        }
    }
}

TEST(BudgetPlan, AllowsExactlyTheLimit) {
    fw::BudgetPlan plan;
    // The two halves meet the limit exactly only because it is even. With an odd limit they would
    // sum to one less, and the Add(1) below would still be allowed.
    plan.Add(kPixelBudgetLimit / 2).Add(kPixelBudgetLimit / 2);
    EXPECT_NO_THROW(plan.Check());
    plan.Add(1);
    EXPECT_EQ(ReasonOf([&] { plan.Check(); }), "pixel budget exceeded");

    // Totals beyond 32 bits must not wrap back under the limit.
    fw::BudgetPlan huge;
    // The sum is 0x200000000, whose low 32 bits are 0, so a 32-bit total would look like an empty
    // plan.
    huge.Add(0xFFFFFFFFu).Add(0xFFFFFFFFu).Add(2);
    EXPECT_EQ(ReasonOf([&] { huge.Check(); }), "pixel budget exceeded");
}

TEST(BudgetReservation, ExactFillSucceedsAndOneByteMoreLeavesBudgetUnchanged) {
    const uint32_t base = PixelBudget::Outstanding();
    {
        fw::BudgetReservation all;
        // Takes whatever is still free, so the test works even if something else already holds a
        // charge.
        all.reserve(kPixelBudgetLimit - base);
        EXPECT_EQ(PixelBudget::Outstanding(), kPixelBudgetLimit);

        fw::BudgetReservation extra;
        EXPECT_THROW(extra.reserve(1), std::bad_alloc);
        EXPECT_EQ(extra.bytes(), 0u);
        EXPECT_EQ(PixelBudget::Outstanding(), kPixelBudgetLimit);

        // A request larger than the whole budget must not pass by wrapping.
        EXPECT_THROW(extra.reserve(0xFFFFFFFFu), std::bad_alloc);
        // In 32 bits, a full budget plus 0xFFFFFFFF comes to one byte under the limit, which a
        // plain sum would accept.
        EXPECT_EQ(PixelBudget::Outstanding(), kPixelBudgetLimit);

        // Re-reserving gives the old charge back first, so the same amount fits.
        all.reserve(kPixelBudgetLimit - base);
        EXPECT_EQ(PixelBudget::Outstanding(), kPixelBudgetLimit);
    }
    // Leaving the block destroys both reservations. Only the one that succeeded has anything to
    // give back.
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

TEST(BudgetReservation, ReleaseIsIdempotent) {
    const uint32_t base = PixelBudget::Outstanding();
    fw::BudgetReservation r;
    r.reserve(1000);
    // A second reserve replaces the first charge instead of adding to it: 300 remain, not 1300.
    r.reserve(300);
    EXPECT_EQ(PixelBudget::Outstanding(), base + 300);
    r.release();
    // The first release must clear the stored amount, or this one would subtract 300 again and
    // take the counter below base.
    r.release();
    EXPECT_EQ(r.bytes(), 0u);
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

TEST(BudgetAllocator, ChargesWholePagesAndGivesThemBack) {
    const uint32_t base = PixelBudget::Outstanding();
    fw::BudgetAllocator<uint8_t> allocator;

    // A request for nothing gets a null pointer and costs no page.
    EXPECT_EQ(allocator.allocate(0), nullptr);
    EXPECT_EQ(PixelBudget::Outstanding(), base);

    uint8_t* one = allocator.allocate(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(PixelBudget::Outstanding(), base + 4096);
    // One byte past a page costs a second page: 4097 is charged as 8192.
    uint8_t* page = allocator.allocate(4097);
    EXPECT_EQ(PixelBudget::Outstanding(), base + 4096 + 8192);
    // Allocator rules require the same count as in the matching allocate. The null pointer below
    // must credit nothing, whatever its count.
    allocator.deallocate(one, 1);
    allocator.deallocate(page, 4097);
    allocator.deallocate(nullptr, 100);
    EXPECT_EQ(PixelBudget::Outstanding(), base);

    EXPECT_THROW(allocator.allocate(size_t(kPixelBudgetLimit) + 1), std::bad_alloc);
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

TEST(BudgetAllocator, FullBudgetRefusesStorageWithoutCharging) {
    const uint32_t base = PixelBudget::Outstanding();
    fw::BudgetReservation nearlyAll;
    nearlyAll.reserve(kPixelBudgetLimit - base - 4095);  // less than one page left
    fw::BudgetAllocator<uint8_t> allocator;
    // One byte needs a 4096-byte page and only 4095 are free. The 1 x 1 image below needs just 4
    // bytes but fails for the same reason.
    EXPECT_THROW(allocator.allocate(1), std::bad_alloc);
    EXPECT_THROW(fw::CreateImage(1, 1), std::bad_alloc);
    EXPECT_EQ(PixelBudget::Outstanding(), kPixelBudgetLimit - 4095);
    nearlyAll.release();
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

TEST(Image, IsZeroedPageChargedAndReleasedWithItsLastHolder) {
    const uint32_t base = PixelBudget::Outstanding();
    fw::ImagePtr image = fw::CreateImage(3, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // 3 x 2 pixels of 4 bytes are 24 bytes, yet the charge below is a whole page.
    ASSERT_EQ(image->pixels.size(), 24u);
    for (uint8_t byte : image->pixels) EXPECT_EQ(byte, 0);
    EXPECT_EQ(PixelBudget::Outstanding(), base + 4096);

    // Copying the pointer shares the pixels: the charge stays at one page and ends with the second
    // reset, not the first.
    fw::ImagePtr second = image;
    image.reset();
    EXPECT_EQ(PixelBudget::Outstanding(), base + 4096);
    second.reset();
    EXPECT_EQ(PixelBudget::Outstanding(), base);

    EXPECT_EQ(ReasonOf([] { fw::CreateImage(0, 5); }), "pixel budget");
    EXPECT_EQ(ReasonOf([] { fw::CreateImage(65536, 65537); }), "pixel budget");
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

TEST(DibSurface, ChargesExactBytesAndResetIsHarmlessWhenRepeated) {
    const uint32_t base = PixelBudget::Outstanding();
    fw::DibSurface surface;
    surface.reset();  // empty: nothing to do
    surface.reset();
    EXPECT_EQ(PixelBudget::Outstanding(), base);

    // 10 pixels of 4 bytes give a stride of 40, and three rows make 120 bytes.
    surface.create(10, 3);
    EXPECT_EQ(PixelBudget::Outstanding(), base + 120);  // exact, not page-rounded
    ASSERT_NE(surface.dc(), nullptr);
    ASSERT_NE(surface.bits(), nullptr);
    EXPECT_EQ(surface.stride(), 40u);

    surface.create(2, 2);  // re-creating gives the old charge back
    EXPECT_EQ(PixelBudget::Outstanding(), base + 16);

    surface.reset();
    surface.reset();
    EXPECT_EQ(surface.dc(), nullptr);
    EXPECT_EQ(surface.bits(), nullptr);
    EXPECT_EQ(surface.width(), 0);
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

TEST(DibSurface, RefusedSizesChargeNothing) {
    const uint32_t base = PixelBudget::Outstanding();
    fw::DibSurface surface;
    EXPECT_EQ(ReasonOf([&] { surface.create(0, 10); }), "pixel budget");
    EXPECT_EQ(ReasonOf([&] { surface.create(65536, 65537); }), "pixel budget");
    {
        fw::BudgetReservation all;
        // Leaves 15 bytes free, one fewer than the 16 a 2 x 2 surface needs. The size itself is
        // valid, so the refusal is bad_alloc rather than the "pixel budget" error above.
        all.reserve(kPixelBudgetLimit - base - 15);
        EXPECT_THROW(surface.create(2, 2), std::bad_alloc);
    }
    EXPECT_EQ(surface.dc(), nullptr);
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

// Mixes all three ways of charging in every round and checks only the final balance. At most about
// 105 KB is held at once, which must fit: an exception leaving a thread function would terminate
// the process.
TEST(PixelBudget, ChargesFromManyThreadsBalanceOut) {
    const uint32_t base = PixelBudget::Outstanding();
    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) {
                fw::BudgetReservation r;
                r.reserve(uint32_t(1 + (i * 37 + t) % 5000));
                fw::ImagePtr image = fw::CreateImage(1 + i % 40, 1 + t);
                fw::BudgetAllocator<uint8_t> allocator;
                uint8_t* p = allocator.allocate(size_t(1 + i));
                allocator.deallocate(p, size_t(1 + i));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

TEST(PixelBudget, ConcurrentChargesNeverOvercommit) {
    // Room for exactly 40 chunks; 8 threads each try to take 10. Exactly 40
    // must succeed: more would overcommit, fewer would be a spurious refusal.
    const uint32_t base = PixelBudget::Outstanding();
    constexpr uint32_t kChunk = 4096;
    fw::BudgetReservation filler;
    filler.reserve(kPixelBudgetLimit - base - 40 * kChunk);

    std::atomic<int> granted{0};
    std::atomic<bool> go{false};
    // Outlives the threads, so every granted chunk stays charged until the total is checked. Each
    // thread uses only its own row, so the rows need no lock.
    std::vector<std::vector<fw::BudgetReservation>> held(8);
    for (auto& h : held) h = std::vector<fw::BudgetReservation>(10);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Holds the threads back until all are started, so that their requests really compete.
            while (!go.load()) {
            }
            for (fw::BudgetReservation& r : held[t]) {
                try {
                    r.reserve(kChunk);
                    ++granted;
                } catch (const std::bad_alloc&) {
                }
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(granted.load(), 40);
    EXPECT_EQ(PixelBudget::Outstanding(), kPixelBudgetLimit);
    // Destroying the reservations returns the 40 chunks; the filler returns the rest.
    held.clear();
    filler.release();
    EXPECT_EQ(PixelBudget::Outstanding(), base);
}

}  // namespace
