#pragma once
// A copy of Fernwick.exe in its own temporary folder (so its INI and default
// save folder are private to the test), started and stopped by the test.
#include <windows.h>

#include <initializer_list>
#include <string>

#include "capture/pixel_rect.h"
#include "config/config.h"
#include "test_support.h"
#include "wic_png_reader.h"

namespace fwtest {

class FernwickInstance {
public:
    FernwickInstance();
    ~FernwickInstance();

    // Starts the program and waits until its start is over: the host window
    // exists and its thread takes messages, so hotkeys and the tray are in place.
    bool Start(const std::wstring& args = L"");
    // Starts it and waits only for the host window, which exists before the
    // settings file is read and the hotkeys are registered.
    bool StartUntilHostWindow(const std::wstring& args = L"");
    // Starts it without waiting for anything.
    bool Launch(const std::wstring& args = L"");
    // Ends the program through its own exit path, killing it if that fails.
    void Stop();

    HWND host() const { return host_; }
    DWORD id() const { return process_.id(); }
    Process& process() { return process_; }
    const std::wstring& folder() const { return dir_.path(); }
    const std::wstring& exePath() const { return exe_; }
    std::wstring PathIn(const std::wstring& name) const { return dir_ / name; }
    // The shell's tray window exists and shows at least one icon.
    bool TrayIconShown() const;
    // Writes Fernwick.ini beside the copy; its save folder defaults to the
    // "shots" folder inside the instance's folder, which is created.
    void WriteConfig(fw::Config config);
    // WriteConfig, then Start.
    bool StartWith(const fw::Config& config, const std::wstring& args = L"");
    std::wstring ShotsFolder() const { return dir_ / L"shots"; }
    // Waits for count PNG files in the shots folder and returns their names.
    std::vector<std::wstring> WaitForShots(size_t count, int timeoutMs = 15000) const;
    // Sends a capture command until the shots folder holds count files: the
    // task ends a moment after its file appears, and a request before that is
    // refused as busy. A different count is a failure that lists the files.
    bool CaptureUntilShots(int command, size_t count);
    // Waits for the one shot, expects it to be called name and to show, over
    // area, a pattern window whose top-left corner was at patternOrigin.
    void ExpectOnePatternShot(const std::wstring& name, const fw::PixelRect& area, POINT patternOrigin) const;
    // Presses a hotkey chord with a live window of this process in front
    // (injected keys go through the foreground window's queue) and decodes
    // the one shot it produces; hr is E_FAIL when none appears.
    DecodedPng HotkeyShot(std::initializer_list<WORD> keys);

private:
    TempDir dir_;
    std::wstring exe_;
    Process process_;
    HWND host_ = nullptr;
};

}  // namespace fwtest
