// The real display topology with the two-monitor test layout: 1920x1080 at
// (0,0) and 1280x1024 at (1920,0).
#include <gtest/gtest.h>

#include "capture/display_snapshot.h"

namespace {

using fw::PixelRect;

TEST(DisplaySnapshotDual, ReadsBothMonitorsInNameOrderWithTheirOwnIdentities) {
    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    ASSERT_EQ(snapshot.monitors.size(), 2u);
    // The order matters for the checks below, since monitors[0] must be the one named DISPLAY1.
    const fw::MonitorInfo& first = snapshot.monitors[0];
    const fw::MonitorInfo& second = snapshot.monitors[1];
    EXPECT_EQ(first.deviceName, L"\\\\.\\DISPLAY1");
    EXPECT_EQ(second.deviceName, L"\\\\.\\DISPLAY2");
    EXPECT_EQ(first.rect, (PixelRect{0, 0, 1920, 1080}));
    EXPECT_EQ(second.rect, (PixelRect{1920, 0, 3200, 1024}));
    // The bounds span both monitors: the width ends at 1920 + 1280 = 3200 and the height is the
    // taller 1080, so the 56 rows under the second monitor lie inside the bounds but on no
    // monitor.
    EXPECT_EQ(snapshot.virtualBounds, (PixelRect{0, 0, 3200, 1080}));
    for (const fw::MonitorInfo& m : snapshot.monitors) {
        SCOPED_TRACE(std::string(m.deviceName.begin(), m.deviceName.end()));
        EXPECT_TRUE(m.verified);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(m.identity.rfind(L"\\\\?\\DISPLAY#", 0), 0u);
        EXPECT_EQ(m.identity.back(), L'|');
        EXPECT_EQ(m.dpi, 96);
        EXPECT_EQ(m.rotation, 0);
    }
    EXPECT_NE(first.identity, second.identity);
    // One entry per monitor, in snapshot order, each closed by a semicolon: name, identity,
    // rectangle, rotation, dpi. The rectangle is written as origin and size, so right edge 3200
    // shows as W=1280.
    EXPECT_EQ(snapshot.signature, first.deviceName + L":" + first.identity + L":X=0  Y=0  W=1920  H=1080 px:0:96;" +
                                      second.deviceName + L":" + second.identity +
                                      L":X=1920  Y=0  W=1280  H=1024 px:0:96;");
    // With an unchanged display a second reading gives the same text.
    EXPECT_EQ(fw::TakeDisplaySnapshot().signature, snapshot.signature);
}

}  // namespace
