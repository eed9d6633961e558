/*
 * Checks that a 2 by 2 image needs 16 bytes, four per pixel.
 */
#include <gtest/gtest.h>

#include "capture/pixel_budget.h"

TEST(Smoke, Builds) { EXPECT_EQ(fw::ImageByteSize(2, 2), 16u); }
