// The notices window's text and the place of its edit control.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/notices_text.h"

namespace {

// The cases cover a feed that already has its return, one that lacks it, and both side by side: in
// "a\r\n\nb" only the second feed gains a return. A lone return stays as it is.
TEST(NoticesText, BareLineFeedsGetCarriageReturnsAndPairsAreNotDoubled) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"a\nb", L"a\r\nb"},       {L"a\r\nb", L"a\r\nb"}, {L"\n\n", L"\r\n\r\n"},
        {L"a\r\n\nb", L"a\r\n\r\nb"}, {L"\r", L"\r"},         {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::WithCrLfLineEnds(c.in), c.out);
}

TEST(NoticesText, HeaderNamesTheProgramAndVersionBeforeTheBody) {
    const std::wstring text = fw::NoticesText(L"Licence\nline two\n");
    EXPECT_EQ(text.rfind(L"Fernwick 蕨影匣 0.3.0\r\n", 0), 0u);
    // The first empty line ends the header. The match starts at the line end of the second header
    // line, so only the first line's feed lies before it and the count below is 1. Adding 4 skips
    // both pairs to reach the body.
    const size_t blank = text.find(L"\r\n\r\n");
    ASSERT_NE(blank, std::wstring::npos);
    EXPECT_EQ(text.substr(blank + 4), L"Licence\r\nline two\r\n");
    EXPECT_EQ(std::count(text.begin(), text.begin() + blank, L'\n'), 1) << "two header lines, then the empty one";
}

// The margin is 8 on each side, so 744 wide gives a right edge of 736. At 16 wide that would be 8,
// equal to the left edge, so the right edge is held at 9 and one pixel remains.
TEST(NoticesText, EditFillsTheClientAreaInsideAMarginAndNeverVanishes) {
    const struct {
        int width, height;
        RECT expected;
    } cases[] = {{744, 541, {8, 8, 736, 533}}, {16, 17, {8, 8, 9, 9}}, {0, 0, {8, 8, 9, 9}}};
    for (const auto& c : cases) {
        const RECT r = fw::NoticesEditRect(c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right) << c.width;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.height;
    }
}

}  // namespace
