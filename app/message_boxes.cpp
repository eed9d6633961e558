#include "app/message_boxes.h"

#include "app/app.h"
#include "app/host_ids.h"

namespace fw {
namespace {
HWND OwnerOrHost(HWND owner) {
    if (owner) return owner;
    App* app = CurrentApp();
    return app ? app->host : nullptr;
}
}  // namespace

bool AskYesNo(const std::wstring& text, HWND owner) {
    return MessageBoxW(OwnerOrHost(owner), text.c_str(), kProductTitle,
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ShowInfo(const std::wstring& text, HWND owner) {
    MessageBoxW(OwnerOrHost(owner), text.c_str(), kProductTitle, MB_OK | MB_ICONINFORMATION);
}

void ShowInfoOnTop(const std::wstring& text, HWND owner) {
    MessageBoxW(OwnerOrHost(owner), text.c_str(), kProductTitle, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
}

}  // namespace fw
