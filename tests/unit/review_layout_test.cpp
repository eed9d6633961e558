// Which review buttons can be used in which situation, and where the preview goes.
#include <gtest/gtest.h>

#include "output/review_layout.h"

namespace {

using fw::ComputeReviewControls;
using fw::ReviewControlStates;
using fw::ReviewFacts;

TEST(ReviewControls, StatesFollowTheTask) {
    struct Case {
        const char* name;
        ReviewFacts facts;
        ReviewControlStates expected;  // save, saveAs, copy, retryCopy, close, withdraw visible
    };
    const Case cases[] = {
        {"fresh result", {false, false, false, false, false}, {true, true, true, false, true, false}},
        {"saved, clipboard failed", {false, false, true, true, false}, {false, false, true, true, true, false}},
        {"unsaved, clipboard failed", {false, false, false, true, false}, {true, true, true, true, true, false}},
        {"saving", {false, true, false, false, false}, {false, false, false, false, false, false}},
        {"saving with a copy pending", {false, true, false, true, false}, {false, false, false, false, false, false}},
        {"saving, exit pending", {false, true, false, false, true}, {false, false, false, false, false, true}},
        {"exit asked but no save", {false, false, false, false, true}, {true, true, true, false, true, false}},
        {"countdown", {true, false, false, true, false}, {false, false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReviewControlStates s = ComputeReviewControls(c.facts);
        EXPECT_EQ(s.save, c.expected.save);
        EXPECT_EQ(s.saveAs, c.expected.saveAs);
        EXPECT_EQ(s.copy, c.expected.copy);
        EXPECT_EQ(s.retryCopy, c.expected.retryCopy);
        EXPECT_EQ(s.close, c.expected.close);
        EXPECT_EQ(s.withdrawExitVisible, c.expected.withdrawExitVisible);
    }
}

TEST(ReviewPreview, PictureIsScaledToFitAndCentred) {
    struct Case {
        RECT area;
        int width, height;
        RECT expected;
    };
    const RECT area96 = {18, 86, 568, 316};  // 550 x 230
    const Case cases[] = {
        {area96, 110, 20, {18, 151, 568, 251}},    // enlarged five times, centred vertically
        {area96, 2200, 460, {18, 143, 568, 258}},  // reduced to 550 x 115
        {area96, 550, 230, {18, 86, 568, 316}},    // exactly the area
        {area96, 1, 1, {178, 86, 408, 316}},       // one pixel fills the height, centred across
        // The height is exactly the area's 230: a double product gives 229.99… on
        // x86_64 and 230 under x87, so the fit is computed in integers.
        {area96, 1000, 3000, {255, 86, 331, 316}},
        {{27, 129, 852, 474}, 110, 20, {27, 226, 852, 376}},  // the area at 144 DPI
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const RECT r = fw::PreviewDestination(c.area, c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(ReviewPreview, EmptyImageDrawsNothing) {
    const RECT r = fw::PreviewDestination({18, 86, 568, 316}, 0, 10);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
}

}  // namespace
