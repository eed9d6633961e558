#include "clipboard_helpers.h"

namespace fwtest {

ClipboardHolder::ClipboardHolder() {
    static int counter = 0;
    const std::wstring base =
        L"FernwickClipboardTest." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++counter);
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, (base + L".ready").c_str()));
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, (base + L".stop").c_str()));
    process_ = Process(EnvVar(L"FW_HELPER"), L"clipboard-hold " + base + L".ready " + base + L".stop");
}

bool ClipboardHolder::Holding() const {
    return process_.started() && WaitForSingleObject(ready_.get(), 15000) == WAIT_OBJECT_0;
}

long ClipboardHolder::LetGo() {
    SetEvent(stop_.get());
    return process_.Wait();
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

SIZE ClipboardDibSize() {
    SIZE size = {0, 0};
    if (!OpenClipboard(nullptr)) return size;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data))) {
            size = {header->biWidth, header->biHeight};
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return size;
}

void ClearClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

}  // namespace fwtest
