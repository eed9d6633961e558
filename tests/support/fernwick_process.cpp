#include "fernwick_process.h"
#include "pixel_checks.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <cstdio>

#include "app/host_ids.h"
#include "config/config_writer.h"
#include "input.h"
#include "message_box_watcher.h"
#include "pattern_window.h"

namespace fwtest {

FernwickInstance::FernwickInstance() { exe_ = CopyInto(EnvVar(L"FW_EXE"), dir_.path(), L"Fernwick.exe"); }

FernwickInstance::~FernwickInstance() { Stop(); }

bool FernwickInstance::Launch(const std::wstring& args) {
    // Wine now and then refuses a process start once; a second try is what
    // a user double-clicking again would do, and the log says it happened.
    for (int attempt = 0; attempt < 2; ++attempt) {
        process_ = Process(exe_, args, dir_.path());
        if (process_.started()) return true;
        std::printf("[ launch ] starting the program failed (error %lu, copy %s)\n", GetLastError(),
                    FileExists(exe_) ? "present" : "missing");
        if (!FileExists(exe_)) exe_ = CopyInto(EnvVar(L"FW_EXE"), dir_.path(), L"Fernwick.exe");
        Sleep(200);
    }
    return false;
}

bool FernwickInstance::StartUntilHostWindow(const std::wstring& args) {
    if (!Launch(args)) return false;
    host_ = FindTopWindow(L"FernwickHost", L"Fernwick", process_.id(), 15000);
    return host_ != nullptr;
}

bool FernwickInstance::Start(const std::wstring& args) {
    if (!StartUntilHostWindow(args)) return false;
    // A message sent to the host is answered only once its thread is in a
    // message loop: the main loop, or a box that the start itself shows.
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(host_, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &ignored) != 0;
}

void FernwickInstance::Stop() {
    if (process_.Running() && host_ && IsWindow(host_)) {
        PostMessageW(host_, WM_CLOSE, 0, 0);
        // With a task open the program asks first; the answer is yes, so that
        // it ends through its own path with its tray icon taken away.
        WaitFor([&] {
            if (!process_.Running()) return true;
            const HWND box = FindTopWindow(L"#32770", nullptr, process_.id(), 0);
            if (box && MessageBoxText(box) == L"结束当前任务并退出 Fernwick？已保存的文件会保留。") {
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
            }
            return false;
        }, 5000, 50);
    }
    if (process_.Running()) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::printf("[ stop   ] Fernwick did not end on WM_CLOSE within 5 s in %s; killed\n",
                    test ? test->name() : "(no test)");
        // The shell keeps the icon of a killed program, and its balloons wait
        // in line before those of later tests: take it away as the program
        // would have.
        if (host_) {
            NOTIFYICONDATAW icon = {};
            icon.cbSize = sizeof(icon);
            icon.hWnd = host_;
            icon.uID = fw::kTrayIconId;
            Shell_NotifyIconW(NIM_DELETE, &icon);
        }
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

namespace fwtest {

void FernwickInstance::WriteConfig(fw::Config config) {
    CreateDirectoryW(ShotsFolder().c_str(), nullptr);
    if (config.Folder == fw::Config().Folder) config.Folder = ShotsFolder();
    std::wstring error;
    fw::WriteConfigFile(config, PathIn(L"Fernwick.ini"), error);
}

std::vector<std::wstring> FernwickInstance::WaitForShots(size_t count, int timeoutMs) const {
    std::vector<std::wstring> names;
    WaitFor(
        [&] {
            names = ListFiles(ShotsFolder(), L"*.png");
            return names.size() >= count;
        },
        timeoutMs);
    return names;
}

bool FernwickInstance::StartWith(const fw::Config& config, const std::wstring& args) {
    WriteConfig(config);
    return Start(args);
}

DecodedPng FernwickInstance::HotkeyShot(std::initializer_list<WORD> keys) {
    const PatternWindow focus(10, 10, 40, 40);
    SetForegroundWindow(focus.hwnd());
    WaitFor([&] { return GetForegroundWindow() == focus.hwnd(); });
    PressKeys(keys);
    const std::vector<std::wstring> names = WaitForShots(1);
    if (names.size() != 1) return {};
    return ReadPngWithWic(ShotsFolder() + L"\\" + names[0]);
}

bool FernwickInstance::CaptureUntilShots(int command, size_t count) {
    // A request is repeated only after a capture and its save have had ample
    // time: repeated sooner, it could land just after the task ended and take
    // a second picture.
    std::vector<std::wstring> names;
    const bool done = WaitFor(
        [&] {
            PostMessageW(host_, WM_COMMAND, static_cast<WPARAM>(command), 0);
            names = WaitForShots(count, 2500);
            return names.size() >= count;
        },
        15000, 0);
    if (!done || names.size() != count) {
        std::string listed;
        for (const std::wstring& name : names) {
            listed.push_back(' ');
            listed.append(name.begin(), name.end());
        }
        ADD_FAILURE() << "waiting for " << count << " shots after command " << command << ", found:" << listed;
        return false;
    }
    return true;
}

void FernwickInstance::ExpectOnePatternShot(const std::wstring& name, const fw::PixelRect& area,
                                            POINT patternOrigin) const {
    const auto names = WaitForShots(1);
    ASSERT_EQ(names, std::vector<std::wstring>{name});
    ExpectPatternPng(ReadPngWithWic(ShotsFolder() + L"\\" + names[0]), area, patternOrigin);
}

}  // namespace fwtest
