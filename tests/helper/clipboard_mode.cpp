// clipboard-hold READY_EVENT STOP_EVENT: opens the clipboard, signals the named
// event READY_EVENT and keeps the clipboard open until STOP_EVENT is signalled
// (at most two minutes, so that an abandoned helper does not block it for ever).
// clipboard-read FORMAT FILE: writes the clipboard's data of FORMAT ("dib" or
// "text") byte for byte into FILE.
// Exit codes: 0 done, 2 bad arguments, 3 clipboard not opened, 4 no such data,
// 5 file not written.
#include <windows.h>

#include <string>

#include "app/unique_handle.h"
#include "helper_main.h"

namespace {

int Hold(const std::vector<std::wstring>& args) {
    if (args.size() != 2) return 2;
    fw::UniqueHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, args[0].c_str()));
    fw::UniqueHandle stop(OpenEventW(SYNCHRONIZE, FALSE, args[1].c_str()));
    if (!ready || !stop) return 2;
    if (!OpenClipboard(nullptr)) return 3;
    SetEvent(ready.get());
    WaitForSingleObject(stop.get(), 120000);
    CloseClipboard();
    return 0;
}

int Read(const std::vector<std::wstring>& args) {
    if (args.size() != 2) return 2;
    UINT format = 0;
    if (args[0] == L"dib") format = CF_DIB;
    if (args[0] == L"text") format = CF_UNICODETEXT;
    if (format == 0) return 2;
    if (!OpenClipboard(nullptr)) return 3;
    std::string bytes;
    HANDLE data = GetClipboardData(format);
    const void* p = data ? GlobalLock(data) : nullptr;
    if (p) {
        bytes.assign(static_cast<const char*>(p), GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    if (!p) return 4;
    fw::UniqueHandle file(CreateFileW(args[1].c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        return 5;
    }
    return 0;
}

fwhelper::Mode holdMode(L"clipboard-hold", &Hold);
fwhelper::Mode readMode(L"clipboard-read", &Read);

}  // namespace
