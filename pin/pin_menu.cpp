#include "pin/pin_menu.h"

#include "pin/pin_keys.h"

namespace fw {

UniqueMenu BuildPinMenu() {
    struct Item {
        int id;
        const wchar_t* label;
    };
    static constexpr Item kItems[] = {
        {PinMenuCopy, L"复制原像素图片"},
        {PinMenuSaveAs, L"原像素另存为…"},
        {PinMenuHide, L"隐藏此贴图"},
        {PinMenuClose, L"关闭此贴图"},
    };
    UniqueMenu menu(CreatePopupMenu());
    if (!menu) return menu;
    // The usage first, greyed: a menu line is never cut the way a caption is.
    if (!AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, 0, kPinUsageHint) ||
        !AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr)) {
        return UniqueMenu();
    }
    for (const Item& item : kItems) {
        if (!AppendMenuW(menu.get(), MF_STRING, static_cast<UINT_PTR>(item.id), item.label)) return UniqueMenu();
    }
    return menu;
}

}  // namespace fw
