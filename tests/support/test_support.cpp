/*
 * Gives the tests their Win32 groundwork: environment lookup, polling, temporary folders, file
 * access and child processes. FindTopWindow runs its search inside WaitFor, and TempDir relies on
 * RemoveTree to clean up. TempDir and Process own what they hold and let go of it in their
 * destructors. Failures are not thrown: lookups and reads come back empty, and a Process that
 * could not start holds no handle.
 */
#include "test_support.h"

#include <shellapi.h>

#include <fstream>
#include <thread>

namespace fwtest {

std::wstring EnvVar(const wchar_t* name) {
    wchar_t buffer[4096];
    const DWORD n = GetEnvironmentVariableW(name, buffer, 4096);
    // When the value does not fit, the call returns the size it needs, which is 4096 or more here,
    // so the result is empty, just as for an unset variable (n is 0).
    return n > 0 && n < 4096 ? std::wstring(buffer, n) : std::wstring();
}

bool WaitFor(const std::function<bool()>& pred, int timeoutMs, int stepMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred()) return true;
        // The condition may have come true between the test above and the clock reading, so pred
        // gets a last try. It therefore has to bear being called twice in a row.
        if (std::chrono::steady_clock::now() >= end) return pred();
        // Keep this thread's own windows (if any) responsive while waiting.
        MSG msg;
        // Messages are removed from the queue for all of this thread's windows, so pred cannot
        // count on finding them there.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static unsigned counter = 0;
    for (;;) {
        // The process id keeps test programs running side by side apart, and the counter separates
        // folders made within one clock tick. The base already ends with a backslash.
        path_ = std::wstring(base) + L"fwtest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++counter);
        // Creation fails when the name is already taken; the next round then tries a higher
        // counter.
        if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
}

TempDir::~TempDir() { RemoveTree(path_); }

// Works depth first, because RemoveDirectoryW takes only empty folders. The prefix switches off
// path normalisation, so anyPath must be absolute and use backslashes.
void RemoveTree(const std::wstring& anyPath) {
    // The \\?\ form reaches folders nested deeper than MAX_PATH.
    const std::wstring path = anyPath.rfind(L"\\\\?\\", 0) == 0 ? anyPath : L"\\\\?\\" + anyPath;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            // Following these two entries would lead back into the folder itself or up to its
            // parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses read-only files, so the attribute is cleared first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &data));
        // An open search handle would keep the folder from being removed below.
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> ListFiles(const std::wstring& folder, const std::wstring& mask) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\" + mask).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    // The share flags let a file be read while another process still has it open for writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::wstring CopyInto(const std::wstring& source, const std::wstring& folder, const std::wstring& name) {
    const std::wstring target = folder + L"\\" + name;
    CopyFileW(source.c_str(), target.c_str(), FALSE);
    return target;
}

Process::Process(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!args.empty()) commandLine += L" " + args;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into the command line, hence the mutable buffer. The quotes keep a
    // path with spaces together as the first argument.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        cwd.empty() ? nullptr : cwd.c_str(), &startup, &info_)) {
        info_ = {};
    }
}

Process::~Process() { Kill(); }

// The source is emptied so that only one object closes the handles.
Process::Process(Process&& other) noexcept : info_(other.info_) { other.info_ = {}; }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Kill();
        info_ = other.info_;
        other.info_ = {};
    }
    return *this;
}

// Also gives -1 when no process was started. A child ending with 0xFFFFFFFF reads as -1 too, as
// long has 32 bits on Windows.
long Process::Wait(int timeoutMs) {
    if (!info_.hProcess) return -1;
    if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
}

bool Process::Running() const {
    // A process handle becomes signalled when the process ends, so a wait of zero length that
    // times out means it is still running.
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

void Process::Kill() {
    if (!info_.hProcess) return;
    if (Running()) {
        TerminateProcess(info_.hProcess, 99);
        // TerminateProcess returns before the process is gone; waiting lets its files be released
        // before a folder holding them is removed.
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
    info_ = {};
}

HWND FindTopWindow(const wchar_t* className, const wchar_t* title, DWORD pid, int timeoutMs) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            HWND candidate = nullptr;
            // Passing the last candidate resumes the search after it, so windows of other
            // processes with the same class are stepped over.
            while ((candidate = FindWindowExW(nullptr, candidate, className, title)) != nullptr) {
                DWORD owner = 0;
                GetWindowThreadProcessId(candidate, &owner);
                if (pid == 0 || owner == pid) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

}  // namespace fwtest
