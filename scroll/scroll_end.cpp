/*
 * Turns the reason a scrolling capture ended into one sentence for the user; NotScrolled leaves
 * out the height, and ByUser shares the last return with values outside the enum.
 */
#include "scroll/scroll_end.h"

namespace fw {

std::wstring ScrollEndNote(ScrollEnd reason, int32_t height) {
    const std::wstring rows = std::to_wstring(height);
    switch (reason) {
        case ScrollEnd::EndOfContent: return L"滚动截图：已到达内容末尾，共 " + rows + L" 像素。";
        case ScrollEnd::Full: return L"滚动截图：已达到最大高度，共 " + rows + L" 像素。";
        case ScrollEnd::Ambiguous: return L"滚动截图：无法确定滚动距离，已停止并保留已拼接的 " + rows + L" 像素。";
        case ScrollEnd::NotScrolled: return L"滚动截图：窗口未滚动，结果只含当前区域。";
        case ScrollEnd::ByUser: break;
    }
    return L"滚动截图：已手动结束，共 " + rows + L" 像素。";
}

}  // namespace fw
