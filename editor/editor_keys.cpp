/*
 * Maps a virtual key to an editor action in a fixed order of precedence: the focused text box,
 * then Ctrl combinations, then plain keys. It keeps no state.
 */
#include "editor/editor_keys.h"

namespace fw {
namespace {

// In the tool chooser's order: 矩形 箭头 文字 马赛克 实色遮挡 椭圆 直线 画笔 荧光笔 序号 选择 裁剪 模糊.
constexpr char kToolLetters[] = "RATMBOLDHNVCU";

}  // namespace

EditorKey EditorKeyFor(WPARAM key, bool ctrl, bool textBoxFocused) {
    if (textBoxFocused) return {};
    if (ctrl) {
        switch (key) {
            case 'Z': return {EditorKeyAction::Undo};
            case 'Y': return {EditorKeyAction::Redo};
            case 'S': return {EditorKeyAction::SaveAs};
            case 'C': return {EditorKeyAction::Copy};
            case VK_OEM_PLUS:
            case VK_ADD: return {EditorKeyAction::ZoomIn};
            case VK_OEM_MINUS:
            case VK_SUBTRACT: return {EditorKeyAction::ZoomOut};
            case '0':
            case VK_NUMPAD0: return {EditorKeyAction::ZoomFit};
            case '1':
            case VK_NUMPAD1: return {EditorKeyAction::Zoom100};
            // Returning here keeps an unassigned combination such as Ctrl+R from reaching the tool
            // letters below.
            default: return {};
        }
    }
    switch (key) {
        case VK_ESCAPE: return {EditorKeyAction::Cancel};
        case VK_RETURN: return {EditorKeyAction::Save};
        case VK_DELETE: return {EditorKeyAction::Delete};
        default: break;
    }
    // Letter key codes equal upper-case ASCII, and the position in the string is the tool index:
    // 'T' gives 2. Reordering the string changes which tool a key picks.
    for (int i = 0; kToolLetters[i]; ++i) {
        if (key == static_cast<WPARAM>(kToolLetters[i])) return {EditorKeyAction::Tool, i};
    }
    return {};
}

}  // namespace fw
