/*
 * Keeps the two button tables of the overlay toolbar, which pair each label with the command it
 * runs; painting and hit handling both read them, so their order is the order on screen.
 */
#include "overlay/overlay_toolbar.h"

#include <iterator>

#include "overlay/finish_selection.h"
#include "overlay/overlay_layout.h"

namespace fw {

std::span<const ToolbarButton> ToolbarButtons(bool fixedDefinition) {
    // Static storage keeps the table alive after the return, which the span needs because it does
    // not own its elements.
    static constexpr ToolbarButton kNormal[] = {
        {OverlayConfirm, L"保存"},     {OverlaySaveAs, L"另存为"}, {OverlayCopy, L"复制"},
        {OverlayFixed, L"固定"},       {OverlayCoordinates, L"坐标"}, {OverlayAnnotate, L"标注"},
        {OverlayPin, L"贴图"},         {OverlayReselect, L"重选"}, {OverlayCancel, L"取消"},
        {OverlayScroll, L"滚动"},      {OverlayRecord, L"录制"},
    };
    // The layout sizes the bar from these counts.
    static_assert(std::size(kNormal) == kToolbarButtonsNormal);
    static constexpr ToolbarButton kFixedDefinition[] = {
        {OverlayConfirm, L"确定区域"},
        {OverlayCoordinates, L"坐标"},
        {OverlayReselect, L"重选"},
        {OverlayCancel, L"取消"},
    };
    static_assert(std::size(kFixedDefinition) == kToolbarButtonsFixedDefinition);
    if (fixedDefinition) return kFixedDefinition;
    return kNormal;
}

}  // namespace fw
