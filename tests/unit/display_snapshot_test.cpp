/*
 * Checks how a list of monitors and the system's display paths become one sorted snapshot, whose
 * signature changes with the layout. Most tests pass hand-built monitors and paths to
 * BuildDisplaySnapshot, so that layouts this machine lacks can be tried. The path query is driven
 * through a scripted fake that counts calls and checks the sizes handed back to it. The last two
 * tests read the real system, and expect a primary monitor at 96 DPI that is also the only one,
 * 1920 x 1080 and unrotated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture/coordinate_text.h"
#include "capture/display_config_query.h"
#include "capture/display_snapshot.h"
#include "capture/display_topology_logic.h"
#include "capture/monitor_dpi.h"

namespace {

using fw::DisplayPathNames;
using fw::MonitorInfo;
using fw::PixelRect;

// The three paths sort in the order A, B, C; the identity test relies on A coming before B.
const std::wstring kPathA = L"\\\\?\\DISPLAY#Default_Monitor#0000&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const std::wstring kPathB = L"\\\\?\\DISPLAY#Default_Monitor#0001&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const std::wstring kPathC = L"\\\\?\\DISPLAY#GSM5B09#4&1a2b3c&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

// Builds a monitor whose work area is its rectangle less 40 pixels at the bottom. Identity and
// verified are left as MonitorInfo sets them, since filling them in is the job of
// BuildDisplaySnapshot.
MonitorInfo Monitor(const std::wstring& number, PixelRect rect, int32_t dpi = 96, int32_t rotation = 0) {
    MonitorInfo m;
    m.deviceName = L"\\\\.\\DISPLAY" + number;
    m.rect = rect;
    m.work = {rect.left, rect.top, rect.right, rect.bottom - 40};
    m.dpi = dpi;
    m.rotation = rotation;
    return m;
}

// An empty optional stands for a target whose name could not be read. A path with an unreadable
// source has to be built directly, because this helper always sets the source name.
DisplayPathNames Path(const std::wstring& number, std::optional<std::wstring> monitorPath) {
    return {L"\\\\.\\DISPLAY" + number, monitorPath};
}

std::vector<std::wstring> Names(const fw::DisplaySnapshot& s) {
    std::vector<std::wstring> names;
    for (const MonitorInfo& m : s.monitors) names.push_back(m.deviceName);
    return names;
}

// Width and height are right - left and bottom - top: from -8 to 1072 is 1080. The exact spacing
// matters beyond display, because the snapshot signature embeds this text.
TEST(CoordinateText, FormatsExactly) {
    struct Case {
        PixelRect rect;
        const wchar_t* text;
    } cases[] = {
        {{0, 0, 1920, 1080}, L"X=0  Y=0  W=1920  H=1080 px"},
        {{-1920, -8, 0, 1072}, L"X=-1920  Y=-8  W=1920  H=1080 px"},
        {{10, 20, 10, 20}, L"X=10  Y=20  W=0  H=0 px"},
        // Extreme edges: the width does not fit 32 bits and must not wrap.
        {{INT32_MIN, 0, INT32_MAX, 1}, L"X=-2147483648  Y=0  W=4294967295  H=1 px"},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::CoordinateText(c.rect), c.text);
}

TEST(DisplaySnapshotLogic, SortsByDeviceNameWhateverTheEnumerationOrder) {
    const auto snapshot = fw::BuildDisplaySnapshot(
        {Monitor(L"2", {1920, 0, 3200, 1024}), Monitor(L"10", {3200, 0, 4000, 600}), Monitor(L"1", {0, 0, 1920, 1080})},
        std::nullopt);
    // Plain code-unit order: "DISPLAY10" sorts before "DISPLAY2".
    EXPECT_EQ(Names(snapshot), (std::vector<std::wstring>{L"\\\\.\\DISPLAY1", L"\\\\.\\DISPLAY10", L"\\\\.\\DISPLAY2"}));
    // The bounds enclose every monitor: the right edge 4000 comes from DISPLAY10, the bottom 1080
    // from DISPLAY1.
    EXPECT_EQ(snapshot.virtualBounds, (PixelRect{0, 0, 4000, 1080}));
}

TEST(DisplaySnapshotLogic, IdentitiesComeFromMatchingPathsOnly) {
    // A path belongs to a monitor only when its source name equals the whole device name. Of the
    // four entries for DISPLAY1, only the two with a non-empty target path may reach its identity,
    // and they are given in reverse order to show the sorting.
    const std::vector<DisplayPathNames> paths = {
        Path(L"1", kPathB),
        Path(L"2", kPathC),
        Path(L"1", kPathA),                         // a clone of DISPLAY1
        {std::nullopt, kPathC},                     // source name unreadable
        Path(L"1", std::nullopt),                   // target name unreadable
        Path(L"1", L""),                            // target without a device path
        {L"\\\\.\\DISPLAY1X", kPathC},              // a different device, prefix-equal
    };
    const auto snapshot = fw::BuildDisplaySnapshot(
        {Monitor(L"2", {1920, 0, 3200, 1024}), Monitor(L"1", {0, 0, 1920, 1080}), Monitor(L"3", {0, 1080, 800, 1680})},
        paths);
    // Stops the test here on a wrong count, since the lines below index the monitors.
    ASSERT_EQ(snapshot.monitors.size(), 3u);
    // Index 0 is DISPLAY1 although it was passed second, because the snapshot is sorted by device
    // name.
    const MonitorInfo& cloned = snapshot.monitors[0];
    EXPECT_EQ(cloned.identity, kPathA + L"|" + kPathB + L"|");  // sorted, each followed by "|"
    EXPECT_FALSE(cloned.verified);
    EXPECT_EQ(snapshot.monitors[1].identity, kPathC + L"|");
    // One readable path is enough to verify a monitor; DISPLAY1 with its clone and DISPLAY3 with
    // no path stay unverified.
    EXPECT_TRUE(snapshot.monitors[1].verified);
    EXPECT_EQ(snapshot.monitors[2].identity, L"");  // no path at all
    EXPECT_FALSE(snapshot.monitors[2].verified);
}

TEST(DisplaySnapshotLogic, UnreadableConfigurationLeavesEveryMonitorUnverified) {
    // The monitor arrives with an identity and the verified flag already set, so the test fails if
    // BuildDisplaySnapshot merely skips the fields instead of clearing them.
    MonitorInfo stale = Monitor(L"1", {0, 0, 1920, 1080});
    stale.identity = kPathA + L"|";
    stale.verified = true;
    const auto snapshot = fw::BuildDisplaySnapshot({stale}, std::nullopt);
    EXPECT_EQ(snapshot.monitors[0].identity, L"");
    EXPECT_FALSE(snapshot.monitors[0].verified);
    // An empty identity keeps its place in the signature, which leaves two colons side by side.
    EXPECT_EQ(snapshot.signature, L"\\\\.\\DISPLAY1::X=0  Y=0  W=1920  H=1080 px:0:96;");
}

TEST(DisplaySnapshotLogic, SignatureHasOnePartPerMonitor) {
    const auto snapshot = fw::BuildDisplaySnapshot(
        {Monitor(L"2", {-1920, -120, 0, 960}, 144, 1), Monitor(L"1", {0, 0, 1920, 1080})},
        std::vector<DisplayPathNames>{Path(L"1", kPathA), Path(L"2", kPathC)});
    // Each part reads name, identity, coordinates, rotation, DPI, separated by colons and closed
    // by a semicolon. The second monitor therefore ends in 1:144, the reverse of the argument
    // order of Monitor. The parts follow the sorted names, not the order passed in.
    EXPECT_EQ(snapshot.signature, L"\\\\.\\DISPLAY1:" + kPathA + L"|:X=0  Y=0  W=1920  H=1080 px:0:96;" +
                                      L"\\\\.\\DISPLAY2:" + kPathC + L"|:X=-1920  Y=-120  W=1920  H=1080 px:1:144;");
    // Left and top come from DISPLAY2 with its negative origin, right and bottom from DISPLAY1.
    EXPECT_EQ(snapshot.virtualBounds, (PixelRect{-1920, -120, 1920, 1080}));
}

TEST(DisplaySnapshotLogic, SignatureDoesNotDependOnEnumerationOrder) {
    std::vector<MonitorInfo> monitors = {Monitor(L"1", {0, 0, 1920, 1080}), Monitor(L"2", {1920, 0, 3200, 1024}),
                                         Monitor(L"3", {-1920, 0, 0, 1080})};
    // DISPLAY2 has two paths, so that their order in the list would show in the signature if the
    // identity were not sorted.
    std::vector<DisplayPathNames> paths = {Path(L"1", kPathA), Path(L"2", kPathB), Path(L"2", kPathC),
                                           Path(L"3", kPathC)};
    const std::wstring expected = fw::BuildDisplaySnapshot(monitors, paths).signature;
    // next_permutation visits all orders only when it starts from the smallest one, and it must
    // use the same comparison as this sort. Three monitors give six rounds.
    std::sort(monitors.begin(), monitors.end(),
              [](const MonitorInfo& a, const MonitorInfo& b) { return a.deviceName < b.deviceName; });
    do {
        // Flipping the paths on each round alternates their two orders, so each is met with three
        // of the six monitor orders.
        std::reverse(paths.begin(), paths.end());
        EXPECT_EQ(fw::BuildDisplaySnapshot(monitors, paths).signature, expected);
    } while (std::next_permutation(monitors.begin(), monitors.end(),
                                   [](const MonitorInfo& a, const MonitorInfo& b) { return a.deviceName < b.deviceName; }));
}

TEST(DisplaySnapshotLogic, SignatureFollowsLayoutButNotWorkArea) {
    const std::vector<MonitorInfo> base = {Monitor(L"1", {0, 0, 1920, 1080}), Monitor(L"2", {1920, 0, 3200, 1024})};
    const std::vector<DisplayPathNames> paths = {Path(L"1", kPathA), Path(L"2", kPathC)};
    const std::wstring original = fw::BuildDisplaySnapshot(base, paths).signature;

    struct Change {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(MonitorInfo&);
        bool changesSignature;
    } changes[] = {
        {"moved one pixel", [](MonitorInfo& m) { m.rect.left += 1, m.rect.right += 1; }, true},
        {"moved down", [](MonitorInfo& m) { m.rect.top += 1, m.rect.bottom += 1; }, true},
        {"resized", [](MonitorInfo& m) { m.rect.right -= 1; }, true},
        {"scaling", [](MonitorInfo& m) { m.dpi = 120; }, true},
        {"rotated", [](MonitorInfo& m) { m.rotation = 1; }, true},
        {"renamed", [](MonitorInfo& m) { m.deviceName += L"0"; }, true},
        {"task bar", [](MonitorInfo& m) { m.work.bottom -= 60, m.work.left += 100; }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A fresh copy for each change keeps the changes from adding up, so every result is
        // compared with the unchanged layout.
        std::vector<MonitorInfo> changed = base;
        // Only DISPLAY2 is altered. Renaming it to DISPLAY20 also cuts it off from its path, so
        // both its name and its identity change in the signature.
        change.apply(changed[1]);
        const std::wstring signature = fw::BuildDisplaySnapshot(changed, paths).signature;
        EXPECT_EQ(signature != original, change.changesSignature);
    }

    // Another physical display behind the same name, or a monitor less.
    EXPECT_NE(fw::BuildDisplaySnapshot(base, std::vector<DisplayPathNames>{Path(L"1", kPathB), Path(L"2", kPathC)})
                  .signature,
              original);
    // The path of DISPLAY2 is still in the list, but the signature has parts only for monitors, so
    // dropping the monitor drops its part.
    EXPECT_NE(fw::BuildDisplaySnapshot({base[0]}, paths).signature, original);
}

// An empty monitor list is an error, not an empty snapshot. The message is compared so that
// another runtime_error does not pass for it.
TEST(DisplaySnapshotLogic, NoMonitorIsNoDisplay) {
    try {
        fw::BuildDisplaySnapshot({}, std::nullopt);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no display");
    }
}

// A display configuration that answers from a script, counting the calls.
struct FakeDisplayConfig {
    // Needs at least one entry before the functions from Api are called, as does queryResults,
    // because the last index is computed as size() - 1.
    std::vector<LONG> sizeResults;   // one per call, last repeated
    std::vector<LONG> queryResults;  // one per call, last repeated
    UINT32 pathCount = 3;
    UINT32 modeCount = 5;
    UINT32 returnedPaths = 2;  // the query may report fewer paths than sized
    int sizeCalls = 0;
    int queryCalls = 0;
    bool arraysMatchedSizes = true;

    // The returned functions hold a pointer to this object, so it must stay alive and in place
    // while they are used.
    fw::DisplayConfigApi Api() {
        fw::DisplayConfigApi api;
        api.bufferSizes = [this](UINT32& paths, UINT32& modes) {
            // Call n reads entry n - 1 until the list runs out, then the last entry again: a
            // single busy answers every call with busy. The counter is raised here, so the next
            // line already counts this call.
            const LONG result = sizeResults[std::min<size_t>(sizeCalls++, sizeResults.size() - 1)];
            // The first call reports 3 + 1 = 4 paths, the second 5, so sizes kept from an earlier
            // attempt can be told from fresh ones.
            paths = pathCount + UINT32(sizeCalls);  // the layout grows between attempts
            modes = modeCount;
            return result;
        };
        api.query = [this](UINT32& paths, DISPLAYCONFIG_PATH_INFO* pathArray, UINT32& modes, DISPLAYCONFIG_MODE_INFO*) {
            // Once false it stays false, so one query with outdated sizes in any attempt is enough
            // to fail the test.
            arraysMatchedSizes = arraysMatchedSizes && paths == pathCount + UINT32(sizeCalls) && modes == modeCount;
            const LONG result = queryResults[std::min<size_t>(queryCalls++, queryResults.size() - 1)];
            // On failure the counts and the array are left untouched, so the caller gets nothing
            // usable from that attempt.
            if (result == ERROR_SUCCESS) {
                // The ids 100 and 101 let the test recognise these entries. returnedPaths must not
                // exceed the size given by bufferSizes, or this writes past the array.
                for (UINT32 i = 0; i < returnedPaths; ++i) pathArray[i].sourceInfo.id = 100 + i;
                paths = returnedPaths;
            }
            return result;
        };
        return api;
    }
};

TEST(DisplayConfigQuery, RetriesOnlyOnInsufficientBufferUpToFourTimes) {
    const LONG ok = ERROR_SUCCESS;
    const LONG busy = ERROR_INSUFFICIENT_BUFFER;
    struct Case {
        const char* what;
        std::vector<LONG> sizeResults;
        std::vector<LONG> queryResults;
        bool succeeds;
        int sizeCalls;
        int queryCalls;
    } cases[] = {
        {"first try", {ok}, {ok}, true, 1, 1},
        {"changed three times", {ok}, {busy, busy, busy, ok}, true, 4, 4},
        {"changed four times", {ok}, {busy}, false, 4, 4},
        {"sizes unreadable", {ERROR_INVALID_PARAMETER}, {ok}, false, 1, 0},
        {"sizes unreadable on retry", {ok, ERROR_NOT_SUPPORTED}, {busy, ok}, false, 2, 1},
        {"query fails otherwise", {ok}, {ERROR_ACCESS_DENIED, ok}, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisplayConfig fake;
        fake.sizeResults = c.sizeResults;
        fake.queryResults = c.queryResults;
        // No value means failure, whichever of the two calls caused it.
        const auto paths = fw::QueryActiveDisplayPaths(fake.Api());
        EXPECT_EQ(paths.has_value(), c.succeeds);
        EXPECT_EQ(fake.sizeCalls, c.sizeCalls);
        EXPECT_EQ(fake.queryCalls, c.queryCalls);
        EXPECT_TRUE(fake.arraysMatchedSizes);  // fresh sizes for every attempt
        if (paths) {
            // The first attempt sizes the array for 4 paths and the query fills 2; the unfilled
            // rest must not be returned.
            ASSERT_EQ(paths->size(), 2u);  // trimmed to what the query returned
            EXPECT_EQ((*paths)[0].sourceInfo.id, 100u);
            EXPECT_EQ((*paths)[1].sourceInfo.id, 101u);
        }
    }
}

TEST(DisplaySnapshotSystem, ReadsTheSingleTestMonitor) {
    const fw::DisplaySnapshot snapshot = fw::TakeDisplaySnapshot();
    ASSERT_EQ(snapshot.monitors.size(), 1u);
    const MonitorInfo& m = snapshot.monitors[0];
    EXPECT_EQ(m.rect, (PixelRect{0, 0, 1920, 1080}));
    EXPECT_EQ(m.deviceName, L"\\\\.\\DISPLAY1");
    EXPECT_EQ(m.dpi, 96);
    EXPECT_EQ(m.rotation, 0);
    EXPECT_TRUE(m.verified);
    // rfind with position 0 matches only at the start, which makes it a prefix test.
    EXPECT_EQ(m.identity.rfind(L"\\\\?\\DISPLAY#", 0), 0u) << m.identity;
    // Each path in an identity is followed by one bar, so a single bar means a single path.
    EXPECT_EQ(std::count(m.identity.begin(), m.identity.end(), L'|'), 1);
    EXPECT_EQ(m.identity.back(), L'|');
    EXPECT_EQ(snapshot.virtualBounds, m.rect);
    EXPECT_EQ(snapshot.signature,
              m.deviceName + L":" + m.identity + L":X=0  Y=0  W=1920  H=1080 px:0:96;");
    // An unchanged layout must give the same signature when it is read again, or comparing
    // signatures would report changes that did not happen.
    EXPECT_EQ(fw::TakeDisplaySnapshot().signature, snapshot.signature);
}

TEST(MonitorDpi, FallsBackToTheSystemDpiWithoutTheScalingLibrary) {
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    // The library name can't be loaded, which forces the fallback even on systems that have the
    // real library.
    const fw::MonitorDpiReader missing(L"fernwick-no-such-library.dll");
    EXPECT_EQ(missing.DpiOf(primary), missing.SystemDpi());
    const fw::MonitorDpiReader real;
    EXPECT_EQ(real.DpiOf(primary), 96);
}

}  // namespace
