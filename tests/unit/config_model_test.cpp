/*
 * Pins the values of a default-constructed Config and the rules for a valid hotkey. The expected
 * values are mostly written out as literals, so changing a default must be done here as well. The
 * hotkey table covers single rules and edges, and a last test applies the same check to the
 * built-in bindings.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "config/config.h"

namespace {

TEST(ConfigDefaults, EveryFieldHasItsDefault) {
    const fw::Config c;
    EXPECT_TRUE(c.StartupTray);
    EXPECT_FALSE(c.AutoRun);
    EXPECT_FALSE(c.IncludeCursor);
    EXPECT_FALSE(c.FullVirtual);
    EXPECT_FALSE(c.FixedAbsolute);
    EXPECT_FALSE(c.Snap);
    EXPECT_EQ(c.SaveMode, 0);
    EXPECT_EQ(c.AfterCopy, 0);
    EXPECT_EQ(c.Delay, 3);
    EXPECT_EQ(c.DelayMode, 0);
    EXPECT_EQ(c.Pattern, L"shot_{yyyy}{MM}{dd}_{HH}{mm}{ss}_{fff}.png");
    // Each pair is a virtual key code and modifier bits: 113 is F2, and 6 is 2 + 4, Ctrl with
    // Shift. A pair of zeros is an unbound slot.
    const fw::HotkeyBinding expected[6] = {{113, 6}, {114, 6}, {115, 6}, {0, 0}, {0, 0}, {0, 0}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.Hotkeys[size_t(i)], expected[i]) << "slot " << i;
    EXPECT_FALSE(c.FixedValid);
    EXPECT_FALSE(c.FixedMode);
    EXPECT_EQ(c.FixedRect, fw::PixelRect{});
    EXPECT_EQ(c.Anchor, fw::PixelRect{});
    EXPECT_TRUE(c.Identity.empty());
    EXPECT_TRUE(c.Signature.empty());
    EXPECT_EQ(c.Dpi, 0);
    EXPECT_EQ(c.Rotation, 0);
}

TEST(ConfigDefaults, FolderIsTheExecutablesDirectory) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring expected(exe);
    // Cuts at the last separator and drops it, so C:\bin\t.exe leaves C:\bin.
    expected.resize(expected.find_last_of(L"\\/"));
    EXPECT_EQ(fw::Config().Folder, expected);
    EXPECT_FALSE(expected.empty());
}

TEST(ConfigDefaults, CopiesAreIndependent) {
    fw::Config live;
    // Copied before live changes; the test then shows that neither the string nor the hotkey array
    // is shared between the two.
    fw::Config task = live;
    live.Pattern = L"other";
    live.Hotkeys[0] = {65, 2};
    EXPECT_EQ(task.Pattern, fw::kDefaultPattern);
    EXPECT_EQ(task.Hotkeys[0], (fw::HotkeyBinding{113, 6}));
}

// The fields are 64 bits wide so that the table can hold keys that do not fit in 32 bits.
// 0x100000041 has 0x41, or 65, in its low half and must still be refused.
struct BindingCase {
    int64_t key;
    int64_t modifiers;
    bool valid;
    const char* why;
};

TEST(HotkeyValidity, Table) {
    const BindingCase cases[] = {
        {0, 0, true, "unbound slot"},
        {0, 2, false, "modifiers without a key"},
        {44, 0, true, "Print Screen alone"},
        {44, 7, true, "Print Screen with all modifiers"},
        {65, 0, false, "a letter needs a modifier"},
        {65, 1, true, "Alt+A"},
        {65, 7, true, "Ctrl+Alt+Shift+A"},
        {65, 8, false, "the Windows-key flag"},
        {65, 9, false, "Windows flag with Alt"},
        {123, 2, false, "F12 with Ctrl"},
        {123, 7, false, "F12 with everything"},
        {27, 2, false, "Esc with Ctrl"},
        {91, 2, false, "left Windows key"},
        {92, 4, false, "right Windows key"},
        {113, 6, true, "default region key"},
        {255, 1, true, "highest key code"},
        {256, 1, false, "key beyond a byte"},
        {-1, 2, false, "negative key"},
        {65, -1, false, "negative modifiers"},
        {0x100000041LL, 2, false, "key that wraps to A in 32 bits"},
    };
    for (const BindingCase& c : cases) {
        EXPECT_EQ(fw::IsValidHotkeyBinding(c.key, c.modifiers), c.valid) << c.why;
    }
}

TEST(HotkeyValidity, EveryDefaultBindingIsValid) {
    // Also covers slots with no default key, because 0,0 counts as valid.
    for (int slot = 0; slot < fw::kHotkeyCount; ++slot) {
        const fw::HotkeyBinding b = fw::DefaultHotkey(slot);
        EXPECT_TRUE(fw::IsValidHotkeyBinding(b.key, b.modifiers)) << slot;
    }
}

}  // namespace
