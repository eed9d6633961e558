// What the coordinate entry window accepts as numbers and as rectangles.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "ui/coordinate_input.h"

namespace {

// The work area equals the full rectangle, so no taskbar is modelled, and the monitor counts as
// verified.
fw::MonitorInfo Monitor(fw::PixelRect rect, const wchar_t* name) {
    fw::MonitorInfo m;
    m.rect = rect;
    m.work = rect;
    m.deviceName = name;
    m.verified = true;
    return m;
}

// The bounds are taken as given and not computed from the monitors, so each caller has to pass the
// rectangle that encloses them. The signature is a free label that the tests compare with the
// fresh one.
fw::DisplaySnapshot Layout(std::initializer_list<fw::MonitorInfo> monitors, fw::PixelRect bounds,
                           const wchar_t* signature) {
    fw::DisplaySnapshot s;
    s.monitors = monitors;
    s.virtualBounds = bounds;
    s.signature = signature;
    return s;
}

// The accepted rectangle as text, or "!" + the reason.
std::string Outcome(const std::array<std::wstring, 4>& texts, const fw::DisplaySnapshot& layout,
                    const std::wstring& fresh) {
    // Turns both results into one string so that a single table can hold accepted and refused
    // entries. Only std::runtime_error is translated; another exception would fail the test.
    try {
        const fw::PixelRect r = fw::CheckCoordinateEntry(texts, layout, fresh);
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    } catch (const std::runtime_error& error) {
        return std::string("!") + error.what();
    }
}

TEST(CoordinateInput, OnlyWholeDecimalIntegersWithinAMillionAreNumbers) {
    // Blanks and a sign are accepted in front of the digits, but nothing may follow them. The
    // values around 2147483648 sit at the edges of 32 bits, where a parser that wraps could return
    // a small number; 2147483647 fits and is still refused for exceeding a million.
    const struct {
        const wchar_t* text;
        std::optional<int32_t> expected;
    } cases[] = {
        {L"0", 0},
        {L"1920", 1920},
        {L" -7", -7},
        {L"\t+5", 5},
        {L"-0", 0},
        {L"007", 7},
        {L"1000000", 1000000},
        {L"-1000000", -1000000},
        {L"1000001", std::nullopt},
        {L"-1000001", std::nullopt},
        {L"2147483647", std::nullopt},
        {L"2147483648", std::nullopt},
        {L"-2147483649", std::nullopt},
        {L"99999999999999999999999", std::nullopt},
        {L"", std::nullopt},
        {L" ", std::nullopt},
        {L"-", std::nullopt},
        {L"abc", std::nullopt},
        {L"12a", std::nullopt},
        {L"1e3", std::nullopt},
        {L"0x10", std::nullopt},
        {L"7 ", std::nullopt},
        {L" 7 ", std::nullopt},
        {L"1.5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::ParseCoordinateValue(c.text), c.expected) << "\"" << c.text << "\"";
}

// The first layout has two places inside its virtual bounds that no monitor covers: the columns
// from 1920 to 2000, and the rows from 1024 down beside the shorter monitor. Lying within the
// virtual bounds is therefore not enough. A rectangle that spans the gap and touches both monitors
// is accepted, while one wholly in the gap is not.
TEST(CoordinateInput, RectanglesMustBeNumbersOfTheSameLayoutOnTheDisplays) {
    // Two monitors with a gap of 80 pixels between them; the second is shorter.
    const fw::DisplaySnapshot gap = Layout({Monitor({0, 0, 1920, 1080}, L"\\\\.\\DISPLAY1"),
                                            Monitor({2000, 0, 3280, 1024}, L"\\\\.\\DISPLAY2")},
                                           {0, 0, 3280, 1080}, L"gap");
    // A monitor left of the primary: negative coordinates.
    const fw::DisplaySnapshot left = Layout({Monitor({-1920, 0, 0, 1080}, L"\\\\.\\DISPLAY2"),
                                             Monitor({0, 0, 1920, 1080}, L"\\\\.\\DISPLAY1")},
                                            {-1920, 0, 1920, 1080}, L"left");
    // Large enough for the pixel limit to be what refuses.
    const fw::DisplaySnapshot huge = Layout({Monitor({0, 0, 20000, 20000}, L"\\\\.\\DISPLAY1")},
                                            {0, 0, 20000, 20000}, L"huge");
    // When an entry breaks several rules, the order of the checks decides the reason: text that is
    // not a number is reported even if the layout has changed as well. The pixel limit is 8192 *
    // 8192 = 67108864, and one more column makes 67117056, which is refused although it fits on
    // the huge monitor.
    const struct {
        const char* name;
        // Left, top, width and height, whereas the result holds edges: 100, 200, 640, 480 becomes
        // 100,200,740,680. The right edge is exclusive, so 3000 + 1280 - 1000 = 3280 would still
        // fit and 3000 + 281 = 3281 does not.
        std::array<std::wstring, 4> texts;
        const fw::DisplaySnapshot* layout;
        // The signature of the displays at the time of the check. It has to equal the one stored
        // in the layout, or the entry is refused as changed.
        std::wstring fresh;
        std::string expected;
    } cases[] = {
        {"inside the primary", {L"100", L"200", L"640", L"480"}, &gap, L"gap", "100,200,740,680"},
        {"the whole second monitor", {L"2000", L"0", L"1280", L"1024"}, &gap, L"gap", "2000,0,3280,1024"},
        {"spanning both monitors", {L"1800", L"100", L"400", L"100"}, &gap, L"gap", "1800,100,2200,200"},
        {"negative X on a left monitor", {L"-1920", L"0", L"1920", L"1080"}, &left, L"left", "-1920,0,0,1080"},
        {"leading blank and minus", {L" -7", L"0", L"10", L"10"}, &left, L"left", "-7,0,3,10"},
        {"no digits", {L"", L"0", L"10", L"10"}, &gap, L"gap", "!number"},
        {"trailing space", {L"7 ", L"0", L"10", L"10"}, &gap, L"gap", "!number"},
        {"garbage after the number", {L"0", L"12a", L"10", L"10"}, &gap, L"gap", "!number"},
        {"exponent", {L"0", L"0", L"1e3", L"10"}, &gap, L"gap", "!number"},
        {"outside 32 bits", {L"0", L"0", L"10", L"4294967296"}, &gap, L"gap", "!number"},
        {"above a million", {L"1000001", L"0", L"10", L"10"}, &gap, L"gap", "!number"},
        {"numbers are read before the layout", {L"x", L"0", L"10", L"10"}, &gap, L"other", "!number"},
        {"layout changed since opening", {L"0", L"0", L"10", L"10"}, &gap, L"other", "!layout changed"},
        {"zero width", {L"0", L"0", L"0", L"10"}, &gap, L"gap", "!size"},
        {"negative height", {L"0", L"0", L"10", L"-5"}, &gap, L"gap", "!size"},
        {"one pixel beyond the right edge", {L"3000", L"0", L"281", L"10"}, &gap, L"gap", "!display bounds"},
        {"one pixel above the top", {L"0", L"-1", L"10", L"10"}, &gap, L"gap", "!display bounds"},
        {"in the gap between monitors", {L"1930", L"100", L"50", L"50"}, &gap, L"gap", "!display bounds"},
        {"below the shorter monitor", {L"2100", L"1030", L"40", L"40"}, &gap, L"gap", "!display bounds"},
        {"left of a layout that starts at 0", {L"-1", L"0", L"10", L"10"}, &gap, L"gap", "!display bounds"},
        {"exactly the pixel limit", {L"0", L"0", L"8192", L"8192"}, &huge, L"huge", "0,0,8192,8192"},
        {"over the pixel limit", {L"0", L"0", L"8193", L"8192"}, &huge, L"huge", "!pixel budget"},
    };
    // EXPECT_EQ lets the remaining rows run after a failure, and the row's name tells which one
    // differed.
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.texts, *c.layout, c.fresh), c.expected) << c.name;
}

TEST(CoordinateInput, StartsOnTheMonitorUnderThePoint) {
    // The first monitor listed is not the leftmost one, so the fallback below is seen to follow
    // the order of the list and not the position.
    const fw::DisplaySnapshot layout = Layout({Monitor({0, 0, 1920, 1080}, L"\\\\.\\DISPLAY1"),
                                               Monitor({-1280, 0, 0, 1024}, L"\\\\.\\DISPLAY2")},
                                              {-1280, 0, 1920, 1080}, L"s");
    EXPECT_EQ(fw::MonitorRectAt(layout, 10, 10), (fw::PixelRect{0, 0, 1920, 1080}));
    // The last column and row that belong to the second monitor: its right edge 0 and bottom edge
    // 1024 are exclusive, so one row further down the point is on no monitor.
    EXPECT_EQ(fw::MonitorRectAt(layout, -1, 1023), (fw::PixelRect{-1280, 0, 0, 1024}));
    EXPECT_EQ(fw::MonitorRectAt(layout, -1, 1024), (fw::PixelRect{0, 0, 1920, 1080}));  // no monitor: the first
    // The column 1920 is already past the first monitor, whose last one is 1919, so a point beyond
    // the right edge also gets a usable rectangle.
    EXPECT_EQ(fw::MonitorRectAt(layout, 1920, 0), (fw::PixelRect{0, 0, 1920, 1080}));
}

}  // namespace
