/*
 * Translates keys and typed characters into overlay actions and supplies the text of the key
 * panel. The lookups keep no state. The panel's lines are separate from the switch, so a changed
 * key has to be edited in both.
 */
#include "overlay/overlay_keys.h"

namespace fw {

// Letter cases match virtual-key codes, which equal the capital letters whatever the state of
// Shift or Caps Lock. Ctrl is tested before Shift, so Ctrl+Shift+C copies the selection, not a
// colour.
OverlayKeyAction OverlayKeyActionFor(WPARAM key, bool ctrl, bool shift) {
    using A = OverlayKeyAction;
    switch (key) {
        case VK_ESCAPE: return A::Escape;
        case VK_RETURN: return A::Confirm;
        case VK_SPACE: return A::PickWindow;
        case 'N': return A::Coordinates;
        case 'E': return A::Annotate;
        case 'P': return A::Pin;
        case 'L': return A::Scroll;
        case 'G': return A::Record;
        case 'S': return ctrl ? A::SaveAs : A::ToggleSnap;
        case 'C': return ctrl ? A::Copy : shift ? A::CopyColourRgb : A::CopyColourHex;
        case VK_TAB: return shift ? A::PreviousHandle : A::NextHandle;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: return shift ? A::NudgeFar : A::Nudge;
        case VK_F1: return A::KeyPanel;
        default: return A::None;
    }
}

// Works on the character because the key that types a question mark varies with the keyboard
// layout; the full-width form counts too.
OverlayKeyAction OverlayCharActionFor(wchar_t character) {
    return character == L'?' || character == L'？' ? OverlayKeyAction::KeyPanel : OverlayKeyAction::None;
}

std::span<const OverlayKeyHelpLine> OverlayKeyHelp() {
    // Static storage keeps the returned span valid after the call.
    static constexpr OverlayKeyHelpLine kLines[] = {
        {L"拖动", L"框选；拖动边和角调整，拖动内部移动"},
        {L"双击", L"空白处：全屏；选区内：确认"},
        {L"Space", L"选取光标下的窗口"},
        {L"Enter", L"保存"},
        {L"Ctrl+S", L"另存为"},
        {L"Ctrl+C", L"复制选区"},
        {L"C / Shift+C", L"复制光标处颜色 #RRGGBB / RGB()"},
        {L"S", L"吸附开 / 关"},
        {L"N", L"输入坐标"},
        {L"E", L"标注"},
        {L"P", L"贴图"},
        {L"L", L"滚动截图"},
        {L"G", L"录制 GIF"},
        {L"Tab / Shift+Tab", L"选择控制点"},
        {L"方向键", L"移动选区或控制点 1 像素，Shift 10 像素"},
        {L"右键", L"重选；未选时取消"},
        {L"Esc", L"取消控制点，再按取消截图"},
        {L"F1 / ?", L"显示 / 隐藏本面板"},
    };
    return kLines;
}

}  // namespace fw
