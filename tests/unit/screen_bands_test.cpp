#include <gtest/gtest.h>

#include "capture/screen_bands.h"

namespace {

// Each band stays under the size past which Wine's temporary copies are
// handed back to the system, and a row too wide for it still gets read.
TEST(ScreenBandRows, BandsStayUnderTheLimitAndNeverEmpty) {
    struct Case {
        int64_t width;
        int32_t rows;
    };
    const Case cases[] = {
        {800, 153},     // 800 x 600 in four bands
        {1920, 64},     // 1080 rows in 17 bands
        {3840, 32},     // 2160 rows in 68 bands
        {1, 122880},    // a one-pixel column is one band
        {122880, 1},    // exactly the limit in one row
        {122881, 1},    // wider than the limit: still one row at a time
        {0, 1},         // nothing to read, but never a band of no rows
        {-5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const int32_t rows = fw::ScreenBandRows(c.width);
        EXPECT_EQ(rows, c.rows);
        if (c.width > 0 && rows > 1) {
            EXPECT_LE(uint64_t(rows) * uint64_t(c.width) * 4, fw::kScreenBandBytes);
        }
    }
}

}  // namespace
