#include "fernwick_process.h"

namespace fwtest {

FernwickInstance::FernwickInstance() { exe_ = CopyInto(EnvVar(L"FW_EXE"), dir_.path(), L"Fernwick.exe"); }

FernwickInstance::~FernwickInstance() { Stop(); }

bool FernwickInstance::Launch(const std::wstring& args) {
    process_ = Process(exe_, args, dir_.path());
    return process_.started();
}

bool FernwickInstance::Start(const std::wstring& args) {
    if (!Launch(args)) return false;
    host_ = FindTopWindow(L"FernwickHost", L"Fernwick", process_.id(), 15000);
    return host_ != nullptr;
}

void FernwickInstance::Stop() {
    if (process_.Running() && host_ && IsWindow(host_)) {
        PostMessageW(host_, WM_CLOSE, 0, 0);
        process_.Wait(5000);
    }
    process_.Kill();
    host_ = nullptr;
}

bool FernwickInstance::TrayIconShown() const {
    // Without a desktop shell, Wine shows tray icons in a window of its own.
    return WaitFor([] {
        HWND tray = FindWindowW(nullptr, L"Wine System Tray");
        return tray && IsWindowVisible(tray);
    });
}

}  // namespace fwtest
