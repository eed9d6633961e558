// The editor's keys: tool letters, output keys, undo and redo, and the text
// box keeping every key for itself.
#include <gtest/gtest.h>

#include "editor/editor_keys.h"

namespace {

using fw::EditorKeyAction;

struct KeyCase {
    // A virtual-key code; for letters it equals the capital letter, whether or not Shift is down.
    WPARAM key;
    bool ctrl;
    bool textBox;
    EditorKeyAction action;
    // Compared only when the action is Tool; the -1 in the other rows is a filler, not an expected
    // result.
    int tool;
};

TEST(EditorKeys, EachKeyHasOneMeaningAndTheTextBoxKeepsThemAll) {
    // The letters number the tools from 0 for R to 10 for V. Ctrl decides between meanings: plain
    // R picks a tool but Ctrl+R does nothing, while Z, Y, S and C act only with Ctrl.
    const KeyCase cases[] = {
        {'R', false, false, EditorKeyAction::Tool, 0},  {'A', false, false, EditorKeyAction::Tool, 1},
        {'T', false, false, EditorKeyAction::Tool, 2},  {'M', false, false, EditorKeyAction::Tool, 3},
        {'B', false, false, EditorKeyAction::Tool, 4},  {'O', false, false, EditorKeyAction::Tool, 5},
        {'L', false, false, EditorKeyAction::Tool, 6},  {'D', false, false, EditorKeyAction::Tool, 7},
        {'H', false, false, EditorKeyAction::Tool, 8},  {'N', false, false, EditorKeyAction::Tool, 9},
        {'V', false, false, EditorKeyAction::Tool, 10},
        {VK_ESCAPE, false, false, EditorKeyAction::Cancel, -1},
        {VK_RETURN, false, false, EditorKeyAction::Save, -1},
        {VK_DELETE, false, false, EditorKeyAction::Delete, -1},
        {'Z', true, false, EditorKeyAction::Undo, -1},
        {'Y', true, false, EditorKeyAction::Redo, -1},
        {'S', true, false, EditorKeyAction::SaveAs, -1},
        {'C', true, false, EditorKeyAction::Copy, -1},
        // Letters with Ctrl and keys of no meaning are left alone.
        {'R', true, false, EditorKeyAction::None, -1},
        {'Z', false, false, EditorKeyAction::None, -1},
        {'S', false, false, EditorKeyAction::None, -1},
        {'E', false, false, EditorKeyAction::None, -1},
        {VK_SPACE, false, false, EditorKeyAction::None, -1},
        {VK_TAB, false, false, EditorKeyAction::None, -1},
        // In the text box everything is typing or text editing.
        {'R', false, true, EditorKeyAction::None, -1},
        {'Z', true, true, EditorKeyAction::None, -1},
        {'C', true, true, EditorKeyAction::None, -1},
        {VK_DELETE, false, true, EditorKeyAction::None, -1},
        {VK_RETURN, false, true, EditorKeyAction::None, -1},
        {VK_ESCAPE, false, true, EditorKeyAction::None, -1},
    };
    for (const KeyCase& c : cases) {
        // The text box flag outranks the rest. With it set, Ctrl+C, Delete and Esc must all yield
        // None, so that they reach the text and do not copy the picture, delete something in it or
        // cancel the editor.
        const fw::EditorKey got = fw::EditorKeyFor(c.key, c.ctrl, c.textBox);
        EXPECT_EQ(got.action, c.action) << c.key << " ctrl " << c.ctrl << " text box " << c.textBox;
        // The tool number has a meaning only for tool keys, so it is left unchecked for other
        // actions.
        if (c.action == EditorKeyAction::Tool) {
            EXPECT_EQ(got.tool, c.tool) << c.key;
        }
    }
}

}  // namespace
