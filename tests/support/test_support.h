#pragma once
// Helpers shared by the test suites: temporary folders, child processes,
// polling (tests never sleep a fixed time), files and environment.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace fwtest {

// The value of an environment variable set by CTest (FW_EXE, FW_HELPER, ...).
std::wstring EnvVar(const wchar_t* name);

// Polls until pred() is true or the time runs out; returns the last result.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 10000, int stepMs = 20);

// A fresh folder under %TEMP%, removed with everything in it at scope end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

void RemoveTree(const std::wstring& path);
bool FileExists(const std::wstring& path);
std::vector<std::wstring> ListFiles(const std::wstring& folder, const std::wstring& mask = L"*");
std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
// Copies an executable into a folder and returns the copy's path.
std::wstring CopyInto(const std::wstring& source, const std::wstring& folder, const std::wstring& name);

// A child process; terminated at scope end if still running.
class Process {
public:
    Process() = default;
    Process(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd = L"");
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return info_.hProcess != nullptr; }
    DWORD id() const { return info_.dwProcessId; }
    HANDLE handle() const { return info_.hProcess; }
    // Waits for the end; returns the exit code, or -1 on time-out.
    long Wait(int timeoutMs = 15000);
    bool Running() const;
    void Kill();

private:
    PROCESS_INFORMATION info_ = {};
};

// The first top-level window of a class (and title, when given) belonging to
// process pid (any process when pid is 0), polled for up to timeoutMs.
HWND FindTopWindow(const wchar_t* className, const wchar_t* title = nullptr, DWORD pid = 0, int timeoutMs = 10000);

}  // namespace fwtest
