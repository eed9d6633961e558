// What the save dialog proposes and which chosen names it accepts.
#include <gtest/gtest.h>

#include "app/app.h"
#include "output/save_as_dialog.h"

namespace {

// The ending alone decides, in any case. A bare .png passes since nothing need stand before the
// dot, while shotpng lacks the dot and shot.png.txt ends in .txt.
TEST(SaveAsName, OnlyNamesEndingInPngInAnyCaseAreAccepted) {
    const struct {
        const wchar_t* path;
        bool accepted;
    } cases[] = {
        {L"D:\\shots\\shot.png", true}, {L"SHOT.PNG", true},     {L"a.Png", true},         {L".png", true},
        {L"png", false},               {L"shot.jpg", false},    {L"shot.png.txt", false}, {L"shotpng", false},
        {L"", false},                  {L"D:\\shots\\", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::IsPngFileName(c.path), c.accepted) << static_cast<const void*>(c.path);
}

TEST(SaveAsName, PatternGivesTheProposalAndAnUnusablePatternGivesFernwickPng) {
    fw::App app;
    app.modeToken = L"window";
    app.captureTime.wYear = 2026;
    app.captureTime.wMonth = 12;
    app.captureTime.wDay = 16;
    // The image supplies {w} and {h}, hence 33x22 in the first row; {mode} and the date come from
    // the fields set above.
    app.resultImage = fw::CreateImage(33, 22);
    // An unknown token, or a colon, which Windows forbids in file names, discards the whole
    // pattern and gives the fixed name.
    const struct {
        const wchar_t* pattern;
        const wchar_t* proposed;
    } cases[] = {
        {L"{mode}_{w}x{h}", L"window_33x22.png"},
        {L"{yyyy}-{MM}-{dd}", L"2026-12-16.png"},
        {L"{nonsense}", L"Fernwick.png"},
        {L"a:b", L"Fernwick.png"},
    };
    for (const auto& c : cases) {
        app.taskConfig.Pattern = c.pattern;
        EXPECT_EQ(fw::ProposedSaveAsName(app), c.proposed) << static_cast<const void*>(c.pattern);
    }
}

}  // namespace
