#include "overlay/overlay_toolbar.h"

#include "overlay/finish_selection.h"

namespace fw {

std::span<const ToolbarButton> ToolbarButtons(bool fixedDefinition) {
    static constexpr ToolbarButton kNormal[] = {
        {OverlayConfirm, L"保存"},     {OverlaySaveAs, L"另存为"}, {OverlayCopy, L"复制"},
        {OverlayFixed, L"固定"},       {OverlayCoordinates, L"坐标"}, {OverlayAnnotate, L"标注"},
        {OverlayPin, L"贴图"},         {OverlayReselect, L"重选"}, {OverlayCancel, L"取消"},
        {OverlayScroll, L"滚动"},      {OverlayRecord, L"录制"},
    };
    static constexpr ToolbarButton kFixedDefinition[] = {
        {OverlayConfirm, L"确定区域"},
        {OverlayCoordinates, L"坐标"},
        {OverlayReselect, L"重选"},
        {OverlayCancel, L"取消"},
    };
    if (fixedDefinition) return kFixedDefinition;
    return kNormal;
}

}  // namespace fw
