/*
 * Checks how a fixed screen region is defined, stored, found again after the display layout
 * changes, and described to the user. A region is either anchored, tied to the display that
 * contains it, or absolute, tied to the signature of the whole layout; resolving it against a
 * later snapshot gives a rectangle or nothing. Layout builds the snapshots and Desk is the common
 * starting point. LayoutChanges holds expectations that the resolve and last-region tests share,
 * so an edit there affects several tests. SelectionRun scripts the path that turns a selection
 * into stored Config fields.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "capture/display_topology_logic.h"
#include "capture/fixed_region.h"
#include "config/config.h"

namespace {

using fw::DisplaySnapshot;
using fw::FixedRegion;
using fw::PixelRect;

// These are bare device paths. An identity is more than that: the expectations below have it as
// the path followed by a bar.
const std::wstring kPathA = L"\\\\?\\DISPLAY#DELA0B1#5&2f1c&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const std::wstring kPathB = L"\\\\?\\DISPLAY#GSM5B09#5&2f1c&0&UID4353#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const std::wstring kPathC = L"\\\\?\\DISPLAY#SAM0F99#5&2f1c&0&UID4354#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

// One monitor as the system would report it, with the physical displays that
// show it (none: identity unreadable; two: cloned).
struct Display {
    // Completes the device name, which links a monitor to its paths.
    std::wstring number;
    PixelRect rect;
    std::vector<std::wstring> paths;
    int32_t dpi = 96;
    // Cases use 1 together with swapped width and height, a quarter turn, and 2 for half a turn.
    int32_t rotation = 0;
};

// Each path becomes its own entry under the monitor's device name, so a display with two paths is
// listed twice, which is how a clone looks to the snapshot builder.
DisplaySnapshot Layout(const std::vector<Display>& displays, bool identitiesReadable = true) {
    std::vector<fw::MonitorInfo> monitors;
    std::vector<fw::DisplayPathNames> paths;
    for (const Display& d : displays) {
        fw::MonitorInfo m;
        m.deviceName = L"\\\\.\\DISPLAY" + d.number;
        m.rect = d.rect;
        // Cutting 40 px off the bottom keeps the work area different from the monitor rectangle,
        // so taking one for the other would show.
        m.work = {d.rect.left, d.rect.top, d.rect.right, d.rect.bottom - 40};
        m.dpi = d.dpi;
        m.rotation = d.rotation;
        monitors.push_back(m);
        for (const std::wstring& path : d.paths) paths.push_back({m.deviceName, path});
    }
    // Passes no list at all rather than an empty one, so that unreadable identities differ from a
    // system that reported no paths; the collected paths are then ignored.
    if (!identitiesReadable) return fw::BuildDisplaySnapshot(monitors, std::nullopt);
    return fw::BuildDisplaySnapshot(monitors, paths);
}

// The two-monitor desk most cases start from: a 1920x1080 primary and a
// 1280x1024 display on its right, which leaves a hole below the second one.
DisplaySnapshot Desk() {
    // The virtual bounds are {0, 0, 3200, 1080}, and the hole is x 1920 to 3200, y 1024 to 1080.
    return Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {1920, 0, 3200, 1024}, {kPathB}}});
}

// 100 px in and 100 px down on the second display.
constexpr PixelRect kOnSecond = {2020, 100, 2660, 580};
// Across the border of the two displays.
constexpr PixelRect kStraddling = {1800, 100, 2100, 400};

// Drops the action's result and keeps the error text for comparison. An exception that is not a
// std::runtime_error passes through and fails the test.
std::string Reason(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Matches none of the expected reasons, so a refusal that did not happen fails the comparison.
    return "no error";
}

// A visible rectangle is non-empty, lies inside the virtual bounds and shares at least one pixel
// with a monitor. Right and bottom edges are exclusive: a right edge of 3200 fits and 3201 does
// not, and a rectangle that starts at y 1024 is already below the second display. The one from y
// 1000 to 1080 still has 24 rows on it.
TEST(FixedRegionVisible, RequiresBoundsAndSomeMonitor) {
    const DisplaySnapshot desk = Desk();
    struct Case {
        const char* what;
        PixelRect rect;
        bool visible;
    } cases[] = {
        {"whole primary", {0, 0, 1920, 1080}, true},
        {"whole virtual bounds", {0, 0, 3200, 1080}, true},
        {"one pixel at the far corner", {3199, 1023, 3200, 1024}, true},
        {"straddling", kStraddling, true},
        {"partly in the hole below the second display", {3000, 1000, 3100, 1080}, true},
        {"wholly in the hole", {2000, 1024, 3000, 1080}, false},
        {"one pixel past the right edge", {3100, 0, 3201, 10}, false},
        {"one pixel above", {0, -1, 10, 10}, false},
        {"one pixel past the bottom", {0, 1000, 10, 1081}, false},
        {"left of everything", {-10, 0, 0, 10}, false},
        {"empty", {100, 100, 100, 200}, false},
        {"inverted", {200, 200, 100, 100}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::RegionVisible(desk, c.rect), c.visible) << c.what;

    // The bounds now start at -1280, -200, so a left edge of -1280 is inside and -1281 is out.
    const DisplaySnapshot leftOfPrimary =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {-1280, -200, 0, 824}, {kPathB}}});
    EXPECT_TRUE(fw::RegionVisible(leftOfPrimary, {-1280, -200, -1000, 0}));
    EXPECT_FALSE(fw::RegionVisible(leftOfPrimary, {-1281, -200, -1000, 0}));
}

// The second display has a dpi and rotation of its own, so a result that took them from the
// primary would not match.
TEST(FixedRegionDefine, AnchoredRecordsTheContainingDisplay) {
    const DisplaySnapshot desk =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {1920, 0, 3200, 1024}, {kPathB}, 144, 2}});
    const FixedRegion region = fw::DefineFixedRegion(desk, kOnSecond, false);
    FixedRegion expected;
    expected.valid = true;
    expected.absolute = false;
    expected.rect = kOnSecond;
    expected.anchor = {1920, 0, 3200, 1024};
    expected.identity = kPathB + L"|";
    expected.signature = desk.signature;
    expected.dpi = 144;
    expected.rotation = 2;
    EXPECT_EQ(region, expected);
}

TEST(FixedRegionDefine, AbsoluteKeepsOnlyRectAndSignature) {
    const DisplaySnapshot desk = Desk();
    // Anchor, identity, dpi and rotation keep their defaults; the signature alone ties the region
    // to a layout.
    FixedRegion expected;
    expected.valid = true;
    expected.absolute = true;
    expected.rect = kStraddling;
    expected.signature = desk.signature;
    EXPECT_EQ(fw::DefineFixedRegion(desk, kStraddling, true), expected);
}

TEST(FixedRegionDefine, RefusesWhatCannotBeDefined) {
    const DisplaySnapshot desk = Desk();
    const DisplaySnapshot cloned =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {1920, 0, 3200, 1024}, {kPathC, kPathB}}});
    const DisplaySnapshot unreadable = Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}}, false);
    // Two monitors covering the same pixels, each on its own verified display.
    const DisplaySnapshot overlapping =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {0, 0, 1920, 1080}, {kPathB}}});
    // Visibility takes precedence in both modes. An anchor then needs exactly one display that has
    // a single readable path and contains the rectangle: no such display gives the single-display
    // reason, two give the ambiguous one.
    struct Case {
        const char* what;
        DisplaySnapshot snapshot;
        PixelRect rect;
        bool absolute;
        const char* reason;
    } cases[] = {
        {"empty, anchored", desk, {10, 10, 10, 50}, false, "region outside displays"},
        {"empty, absolute", desk, {10, 10, 10, 50}, true, "region outside displays"},
        {"in the hole", desk, {2000, 1030, 2100, 1070}, true, "region outside displays"},
        {"past the bounds", desk, {3000, 0, 3300, 100}, false, "region outside displays"},
        {"straddling", desk, kStraddling, false, "single verified display required"},
        {"cloned display", cloned, kOnSecond, false, "single verified display required"},
        {"identities unreadable", unreadable, {10, 10, 100, 100}, false, "single verified display required"},
        {"two verified displays", overlapping, {10, 10, 100, 100}, false, "ambiguous display"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reason([&] { fw::DefineFixedRegion(c.snapshot, c.rect, c.absolute); }), c.reason) << c.what;
    }
    // The same rectangles are fine in absolute mode where only visibility counts.
    EXPECT_TRUE(fw::DefineFixedRegion(cloned, kOnSecond, true).valid);
    EXPECT_TRUE(fw::DefineFixedRegion(overlapping, {10, 10, 100, 100}, true).valid);
}

// Layouts reached from the desk by one change, and where a region defined on
// the second display (anchored) or across both displays (absolute) ends up.
struct LayoutChange {
    const char* what;
    DisplaySnapshot snapshot;
    std::optional<PixelRect> anchored;  // where kOnSecond resolves, if at all
    bool absoluteStays;                  // whether kStraddling still resolves
};

// An anchored region keeps its offset from the display's corner: kOnSecond starts 100 px right of
// 1920, so with the display at -1280 it starts at -1180 and, 640 px wide, ends at -540. It
// survives moves, a new device name and changes to other displays, but not a new size, scaling,
// rotation or identity of its own display. The absolute region needs the signature to stay the
// same.
std::vector<LayoutChange> LayoutChanges() {
    // Reused by the cases that leave the primary alone, so that the named change is their sole
    // difference from Desk.
    const Display primary = {L"1", {0, 0, 1920, 1080}, {kPathA}};
    return {
        {"unchanged", Desk(), kOnSecond, true},
        {"second moved to the left of the primary",
         Layout({primary, {L"2", {-1280, 0, 0, 1024}, {kPathB}}}), PixelRect{-1180, 100, -540, 580}, false},
        {"second moved below and offset",
         Layout({primary, {L"2", {300, 1080, 1580, 2104}, {kPathB}}}), PixelRect{400, 1180, 1040, 1660}, false},
        {"second moved by one pixel", Layout({primary, {L"2", {1920, 1, 3200, 1025}, {kPathB}}}),
         PixelRect{2020, 101, 2660, 581}, false},
        {"second now reported under another device name",
         Layout({primary, {L"3", {1920, 0, 3200, 1024}, {kPathB}}}), kOnSecond, false},
        {"primary resolution changed, second pushed right",
         Layout({{L"1", {0, 0, 2560, 1440}, {kPathA}}, {L"2", {2560, 0, 3840, 1024}, {kPathB}}}),
         PixelRect{2660, 100, 3300, 580}, false},
        {"primary scaling changed", Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}, 120}, {L"2", {1920, 0, 3200, 1024}, {kPathB}}}),
         kOnSecond, false},
        {"primary rotated",
         Layout({{L"1", {0, 0, 1080, 1920}, {kPathA}, 96, 1}, {L"2", {1080, 0, 2360, 1024}, {kPathB}}}),
         PixelRect{1180, 100, 1820, 580}, false},
        {"primary removed", Layout({{L"2", {0, 0, 1280, 1024}, {kPathB}}}), PixelRect{100, 100, 740, 580}, false},
        {"third display added",
         Layout({primary, {L"2", {1920, 0, 3200, 1024}, {kPathB}}, {L"3", {-800, 0, 0, 600}, {kPathC}}}), kOnSecond,
         false},
        {"only the task bar moved",
         [] {
             // The work area is edited in the finished snapshot, so the signature stays the one
             // Desk built; neither kind of region may depend on the work area.
             DisplaySnapshot s = Desk();
             s.monitors[0].work = {0, 40, 1920, 1080};
             return s;
         }(),
         kOnSecond, true},
        {"second resolution changed", Layout({primary, {L"2", {1920, 0, 3520, 900}, {kPathB}}}), std::nullopt, false},
        {"second one pixel narrower", Layout({primary, {L"2", {1920, 0, 3199, 1024}, {kPathB}}}), std::nullopt,
         false},
        {"second scaling changed", Layout({primary, {L"2", {1920, 0, 3200, 1024}, {kPathB}, 120}}), std::nullopt,
         false},
        {"second rotated by half a turn, same pixels",
         Layout({primary, {L"2", {1920, 0, 3200, 1024}, {kPathB}, 96, 2}}), std::nullopt, false},
        {"second replaced by another display", Layout({primary, {L"2", {1920, 0, 3200, 1024}, {kPathC}}}),
         std::nullopt, false},
        {"second now cloned", Layout({primary, {L"2", {1920, 0, 3200, 1024}, {kPathB, kPathC}}}), std::nullopt, false},
        {"second removed", Layout({primary}), std::nullopt, false},
        {"identities unreadable",
         Layout({primary, {L"2", {1920, 0, 3200, 1024}, {kPathB}}}, false), std::nullopt, false},
        {"the anchor display shown twice under different names",
         Layout({primary, {L"2", {1920, 0, 3200, 1024}, {kPathB}}, {L"3", {3200, 0, 4480, 1024}, {kPathB}}}),
         std::nullopt, false},
    };
}

TEST(FixedRegionResolve, AnchoredFollowsItsDisplayOnly) {
    const FixedRegion region = fw::DefineFixedRegion(Desk(), kOnSecond, false);
    for (const LayoutChange& c : LayoutChanges()) {
        // Both sides are optionals, so an empty expectation means that resolving must give
        // nothing.
        EXPECT_EQ(fw::ResolveFixedRegion(region, c.snapshot), c.anchored) << c.what;
    }
}

TEST(FixedRegionResolve, AbsoluteNeedsTheIdenticalLayout) {
    // This rectangle crosses x = 1920 and could not be anchored. Resolving must return it unmoved
    // or not at all, even where both displays still exist.
    const FixedRegion region = fw::DefineFixedRegion(Desk(), kStraddling, true);
    for (const LayoutChange& c : LayoutChanges()) {
        EXPECT_EQ(fw::ResolveFixedRegion(region, c.snapshot),
                  c.absoluteStays ? std::optional<PixelRect>(kStraddling) : std::nullopt)
            << c.what;
    }
}

TEST(FixedRegionResolve, InconsistentStoredValuesNeverResolve) {
    const DisplaySnapshot desk = Desk();
    // Shifts the second display by -3200. A stored right edge of 3300, past the anchor's 3200,
    // would land at 100 and be on screen, so visibility alone would not refuse it.
    const DisplaySnapshot movedLeft =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {-1280, 0, 0, 1024}, {kPathB}}});
    // The shift is 5000 - 1920 = 3080, which takes a rectangle ending at INT32_MAX out of range.
    const DisplaySnapshot farRight =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {5000, 0, 6280, 1024}, {kPathB}}});
    FixedRegion anchored = fw::DefineFixedRegion(desk, kOnSecond, false);
    FixedRegion absolute = fw::DefineFixedRegion(desk, kStraddling, true);

    struct Case {
        const char* what;
        FixedRegion region;
        // Points at one of the snapshots above, which outlive the table; a temporary passed to add
        // would not.
        const DisplaySnapshot* snapshot;
    };
    std::vector<Case> cases;
    // The region is taken by value, so each change is made to a fresh copy. The lambdas passed in
    // must capture nothing, or they would not convert to the function pointer.
    auto add = [&](const char* what, FixedRegion region, void (*change)(FixedRegion&), const DisplaySnapshot& s) {
        change(region);
        cases.push_back({what, region, &s});
    };
    add("not valid", anchored, [](FixedRegion& r) { r.valid = false; }, desk);
    add("absolute, not valid", absolute, [](FixedRegion& r) { r.valid = false; }, desk);
    add("rect reaches past the anchor", anchored, [](FixedRegion& r) { r.rect.right = 3300; }, movedLeft);
    // This place is visible on the primary, so the refusal has to come from its lying outside the
    // anchor.
    add("rect beside the anchor", anchored, [](FixedRegion& r) { r.rect = {100, 100, 200, 200}; }, desk);
    add("empty rect", anchored, [](FixedRegion& r) { r.rect = {2100, 100, 2100, 100}; }, desk);
    // Lacks the closing bar, so a comparison that accepted a prefix would let it through.
    add("identity a prefix of the display's", anchored, [](FixedRegion& r) { r.identity = kPathB; }, desk);
    add("no identity", anchored, [](FixedRegion& r) { r.identity.clear(); }, desk);
    // The desk's displays have dpi 96 and rotation 0, so the 0 here and the -1 below match neither
    // of them.
    add("dpi missing", anchored, [](FixedRegion& r) { r.dpi = 0; }, desk);
    add("rotation missing", anchored, [](FixedRegion& r) { r.rotation = -1; }, desk);
    // A shift past 32 bits must fail cleanly, not wrap around.
    add("shifted rect leaves 32 bits", anchored, [](FixedRegion& r) { r.rect = {INT32_MAX - 640, 100, INT32_MAX, 580}; },
        farRight);
    // The bounds end at 3200: an equal signature does not excuse a rectangle that is not visible.
    add("absolute, same layout but off screen", absolute, [](FixedRegion& r) { r.rect = {4000, 0, 4100, 100}; },
        desk);
    add("absolute, no signature", absolute, [](FixedRegion& r) { r.signature.clear(); }, desk);
    for (const Case& c : cases) EXPECT_EQ(fw::ResolveFixedRegion(c.region, *c.snapshot), std::nullopt) << c.what;

    // Consistent values far apart still resolve: the distance to the display
    // does not fit 32 bits, the result does.
    FixedRegion distant = anchored;
    // The shift is 1920 - INT32_MIN = 2147485568, above INT32_MAX. Added to INT32_MIN + 100 in
    // wider arithmetic it gives 2020, the left edge of kOnSecond. The anchor keeps its 1280x1024
    // size, so it still matches the display.
    distant.anchor = {INT32_MIN, 0, INT32_MIN + 1280, 1024};
    distant.rect = {INT32_MIN + 100, 100, INT32_MIN + 740, 580};
    EXPECT_EQ(fw::ResolveFixedRegion(distant, desk), kOnSecond);
}

TEST(FixedRegionConfig, StoresEveryFieldAndReadsItBack) {
    const FixedRegion region = fw::DefineFixedRegion(
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {1920, 0, 3200, 1024}, {kPathB}, 144, 3}}), kOnSecond,
        false);
    fw::Config config;
    fw::StoreFixedRegion(config, region);
    EXPECT_TRUE(config.FixedValid);
    // FixedMode is the kind of the stored region: false for anchored, true for absolute.
    EXPECT_FALSE(config.FixedMode);
    EXPECT_EQ(config.FixedRect, kOnSecond);
    // The outer parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(config.Anchor, (PixelRect{1920, 0, 3200, 1024}));
    EXPECT_EQ(config.Identity, kPathB + L"|");
    EXPECT_EQ(config.Signature, region.signature);
    EXPECT_EQ(config.Dpi, 144);
    EXPECT_EQ(config.Rotation, 3);
    EXPECT_EQ(fw::FixedRegionFromConfig(config), region);

    // Replacing with an undefined region clears every field again.
    fw::StoreFixedRegion(config, FixedRegion{});
    // Comparing the whole Config shows that neither store left anything behind, in the region's
    // fields or elsewhere.
    EXPECT_EQ(config, fw::Config{});
    EXPECT_EQ(fw::FixedRegionFromConfig(fw::Config{}), FixedRegion{});
}

// Runs DefineFixedFromSelection against the desk, with a scripted sequence of
// current layouts and a recorded question.
struct SelectionRun {
    SelectionRun(std::vector<DisplaySnapshot> layouts, bool yes) : current(std::move(layouts)), answer(yes) {}

    std::vector<DisplaySnapshot> current;  // one per snapshot taken; the last repeats
    bool answer;
    std::vector<std::wstring> questions;
    // Index of the next layout. With two layouts the calls give the first, the second and then the
    // second again. The list must not be empty, or size() - 1 would wrap.
    size_t taken = 0;

    // Returns true when a region was stored and false when the question was answered No; refusals
    // come out as exceptions.
    bool operator()(const PixelRect& rect, bool absolute, fw::Config& destination) {
        // The selection is made on the desk in each run, so a scripted layout other than Desk
        // stands for a change since the capture.
        const DisplaySnapshot capture = Desk();
        return fw::DefineFixedFromSelection(
            capture, rect, absolute, destination,
            [this] { return current[taken < current.size() ? taken++ : current.size() - 1]; },
            [this](const std::wstring& text) {
                // Recorded before the answer is given, so a test can check both how often it was
                // asked and the exact text.
                questions.push_back(text);
                return answer;
            });
    }
};

// Compared as a whole, so a change to the wording in the program has to be made here too.
const std::wstring kQuestion =
    L"该区域跨屏，或无法验证唯一显示器身份。改用绝对坐标保存当前区域？显示布局变化后需要重新定义。";

TEST(FixedRegionFromSelection, AnchorsWithoutAsking) {
    // The scripted answer is No, so a question asked by mistake would also make the call return
    // false.
    SelectionRun run{{Desk()}, false};
    fw::Config config;
    ASSERT_TRUE(run(kOnSecond, false, config));
    EXPECT_TRUE(run.questions.empty());
    EXPECT_EQ(fw::FixedRegionFromConfig(config), fw::DefineFixedRegion(Desk(), kOnSecond, false));
    EXPECT_FALSE(config.FixedAbsolute);
}

TEST(FixedRegionFromSelection, AbsolutePreferenceNeverAsks) {
    SelectionRun run{{Desk()}, false};
    fw::Config config;
    config.FixedAbsolute = true;
    ASSERT_TRUE(run(kStraddling, true, config));
    EXPECT_TRUE(run.questions.empty());
    EXPECT_EQ(fw::FixedRegionFromConfig(config), fw::DefineFixedRegion(Desk(), kStraddling, true));

    // Copied before the failing call. The right edge of 3300 passes the bounds, and the refusal
    // must leave the region stored above as it was.
    fw::Config untouched = config;
    EXPECT_EQ(Reason([&] { run({3100, 0, 3300, 10}, true, config); }), "region outside displays");
    EXPECT_TRUE(run.questions.empty());
    EXPECT_EQ(config, untouched);
}

TEST(FixedRegionFromSelection, StraddlingAsksAndFollowsTheAnswer) {
    // A previous anchored region, to see that No leaves it in place.
    fw::Config before;
    fw::StoreFixedRegion(before, fw::DefineFixedRegion(Desk(), kOnSecond, false));

    SelectionRun no{{Desk()}, false};
    fw::Config declined = before;
    // No is not an error: the call returns false without throwing.
    EXPECT_FALSE(no(kStraddling, false, declined));
    EXPECT_EQ(no.questions, std::vector<std::wstring>{kQuestion});
    EXPECT_EQ(declined, before);

    SelectionRun yes{{Desk()}, true};
    fw::Config accepted = before;
    EXPECT_TRUE(yes(kStraddling, false, accepted));
    EXPECT_EQ(yes.questions, std::vector<std::wstring>{kQuestion});
    EXPECT_EQ(fw::FixedRegionFromConfig(accepted), fw::DefineFixedRegion(Desk(), kStraddling, true));
    // Yes also switches on the FixedAbsolute preference, which was off before; FixedMode below is
    // the kind of the region just stored.
    EXPECT_TRUE(accepted.FixedAbsolute);
    EXPECT_TRUE(accepted.FixedMode);
}

// Calls the function directly because SelectionRun captures the plain desk. kOnSecond lies within
// one monitor, yet two physical displays show it, so there is no single one to anchor to.
TEST(FixedRegionFromSelection, ClonedDisplayAsksToo) {
    const DisplaySnapshot clonedDesk =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {1920, 0, 3200, 1024}, {kPathB, kPathC}}});
    fw::Config config;
    int asked = 0;
    EXPECT_TRUE(fw::DefineFixedFromSelection(
        clonedDesk, kOnSecond, false, config, [&] { return clonedDesk; },
        [&](const std::wstring&) { return ++asked, true; }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(config.FixedMode);
    EXPECT_EQ(config.Signature, clonedDesk.signature);
}

// The current layout is compared with the captured one before defining and again after the
// question. In the third case the first look still gives Desk, so the question is asked; the
// second look gives moved, and the scripted Yes no longer counts.
TEST(FixedRegionFromSelection, LayoutChangeIsRefusedAndChangesNothing) {
    const DisplaySnapshot moved =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {-1280, 0, 0, 1024}, {kPathB}}});
    struct Case {
        const char* what;
        std::vector<DisplaySnapshot> current;
        PixelRect rect;
        bool absolute;
        size_t questions;
    } cases[] = {
        {"before defining anchored", {moved}, kOnSecond, false, 0},
        {"before defining absolute", {moved}, kStraddling, true, 0},
        {"while the question was open", {Desk(), moved}, kStraddling, false, 1},
    };
    for (const Case& c : cases) {
        SelectionRun run{c.current, true};
        fw::Config config;
        EXPECT_EQ(Reason([&] { run(c.rect, c.absolute, config); }), "layout changed") << c.what;
        EXPECT_EQ(run.questions.size(), c.questions) << c.what;
        EXPECT_EQ(config, fw::Config{}) << c.what;
    }
}

// Rows 1030 to 1070 fall in the hole below the second display, where neither mode can define a
// region. The refusal must also leave the Config at its defaults.
TEST(FixedRegionFromSelection, OffScreenRectangleFailsEvenAfterYes) {
    SelectionRun run{{Desk()}, true};
    fw::Config config;
    EXPECT_EQ(Reason([&] { run({2000, 1030, 2100, 1070}, false, config); }), "region outside displays");
    EXPECT_EQ(config, fw::Config{});
}

// RecordLastRegion falls back to absolute where anchoring fails for want of a single verified
// display. It does not throw for a rectangle it cannot keep but returns an undefined region. Two
// verified displays under one rectangle count as such a case, although DefineFixedRegion accepts
// it in absolute mode.
TEST(FixedRegionLastRegion, RecordsAnchoredWherePossible) {
    const DisplaySnapshot desk = Desk();
    const DisplaySnapshot cloned =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {1920, 0, 3200, 1024}, {kPathB, kPathC}}});
    const DisplaySnapshot overlapping =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {0, 0, 1920, 1080}, {kPathB}}});
    struct Case {
        const char* what;
        DisplaySnapshot snapshot;
        PixelRect rect;
        bool valid;
        bool absolute;
    } cases[] = {
        {"on one display", desk, kOnSecond, true, false},
        {"a whole display", desk, {0, 0, 1920, 1080}, true, false},
        {"straddling", desk, kStraddling, true, true},
        {"whole virtual screen", desk, {0, 0, 3200, 1080}, true, true},
        {"on a cloned display", cloned, kOnSecond, true, true},
        {"in the hole", desk, {2000, 1030, 2100, 1070}, false, false},
        {"empty", desk, {10, 10, 10, 10}, false, false},
        {"two verified displays", overlapping, {10, 10, 100, 100}, false, false},
    };
    for (const Case& c : cases) {
        const FixedRegion last = fw::RecordLastRegion(c.snapshot, c.rect);
        if (!c.valid) {
            EXPECT_EQ(last, FixedRegion{}) << c.what;
            continue;
        }
        EXPECT_EQ(last, fw::DefineFixedRegion(c.snapshot, c.rect, c.absolute)) << c.what;
        // On the layout it was recorded from, a region must resolve to its own rectangle in both
        // modes.
        EXPECT_EQ(fw::ResolveFixedRegion(last, c.snapshot), c.rect) << c.what;
    }
}

TEST(FixedRegionLastRegion, ResolvesLikeAFixedRegion) {
    const FixedRegion onSecond = fw::RecordLastRegion(Desk(), kOnSecond);
    const FixedRegion straddling = fw::RecordLastRegion(Desk(), kStraddling);
    for (const LayoutChange& c : LayoutChanges()) {
        EXPECT_EQ(fw::ResolveFixedRegion(onSecond, c.snapshot), c.anchored) << c.what;
        // Presence is enough here, because an absolute region resolves to its stored rectangle or
        // to nothing.
        EXPECT_EQ(fw::ResolveFixedRegion(straddling, c.snapshot).has_value(), c.absoluteStays) << c.what;
    }
}

TEST(FixedRegionStatus, ExactTexts) {
    const DisplaySnapshot desk = Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {1920, 0, 3200, 1024}, {kPathB}}});
    const DisplaySnapshot movedLeft =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}}, {L"2", {-1280, 0, 0, 1024}, {kPathB}}});
    // The primary goes from 96 to 144 dpi, which invalidates a region anchored to it although its
    // pixels are unchanged.
    const DisplaySnapshot scaled =
        Layout({{L"1", {0, 0, 1920, 1080}, {kPathA}, 144}, {L"2", {1920, 0, 3200, 1024}, {kPathB}}});
    // The text gives width and height, here 740 - 100 = 640 and 680 - 200 = 480.
    const FixedRegion onPrimary = fw::DefineFixedRegion(desk, {100, 200, 740, 680}, false);
    const FixedRegion onSecond = fw::DefineFixedRegion(desk, kOnSecond, false);
    const FixedRegion straddling = fw::DefineFixedRegion(desk, kStraddling, true);
    // A usable region is described by its resolved place, so the display moved by -3200 turns
    // X=2020 into X=-1180. A region that no longer resolves is described by its stored place, as
    // there is no other to show.
    struct Case {
        const char* what;
        FixedRegion region;
        DisplaySnapshot current;
        const wchar_t* text;
    } cases[] = {
        {"undefined", FixedRegion{}, desk, L"固定区域：未定义"},
        {"undefined with leftover fields", [&] { FixedRegion r = onPrimary; r.valid = false; return r; }(), desk,
         L"固定区域：未定义"},
        {"anchored, usable", onPrimary, desk, L"固定区域可用：X=100  Y=200  W=640  H=480 px · 显示器锚定"},
        {"anchored, display moved: the moved place", onSecond, movedLeft,
         L"固定区域可用：X=-1180  Y=100  W=640  H=480 px · 显示器锚定"},
        {"anchored, display rescaled: the stored place", onPrimary, scaled,
         L"固定区域已失效：X=100  Y=200  W=640  H=480 px · 显示器锚定；请重新定义。"},
        {"absolute, usable", straddling, desk, L"固定区域可用：X=1800  Y=100  W=300  H=300 px · 绝对坐标"},
        {"absolute, layout changed", straddling, movedLeft,
         L"固定区域已失效：X=1800  Y=100  W=300  H=300 px · 绝对坐标；请重新定义。"},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::FixedRegionStatusText(c.region, c.current), c.text) << c.what;
}

}  // namespace
