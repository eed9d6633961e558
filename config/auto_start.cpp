/*
 * Reads, replaces and restores one registry value around a configuration write.
 * ApplyAutoRunAndSave takes a RunValue snapshot with ReadRunValue, writes the wanted state with
 * WriteRunValue, runs the caller's step and, if that fails, passes the snapshot back through the
 * same WriteRunValue. An absent value is an ordinary state here, not an error: reading reports it,
 * and writing it deletes the entry. Registry failures travel as false plus a message ready for
 * display.
 */
#include "config/auto_start.h"

#include "app/unique_handle.h"
#include "config/config.h"
#include "output/path_utils.h"

namespace fw {
namespace {

const wchar_t* const kReadErrorPrefix = L"无法读取登录自启原值：";
const wchar_t* const kWriteErrorPrefix = L"登录自启写入失败：";
const wchar_t* const kRestoreErrorPrefix = L"\r\n登录自启恢复失败：";

bool ReadFailure(LSTATUS status, std::wstring& error) {
    error = kReadErrorPrefix + WindowsErrorText(static_cast<uint32_t>(status));
    return false;
}

bool WriteFailure(LSTATUS status, std::wstring& error) {
    error = kWriteErrorPrefix + WindowsErrorText(static_cast<uint32_t>(status));
    return false;
}

}  // namespace

const wchar_t* const kAutoRunRestoredText = L"配置未保存；登录自启已恢复。";

// The quotes keep a path with spaces, such as C:\My Apps\a.exe, together as the program name when
// the command is parsed.
std::wstring AutoRunCommand(const std::wstring& executablePath) { return L"\"" + executablePath + L"\" --tray"; }

RunValue AutoRunValue(const std::wstring& executablePath) {
    const std::wstring command = AutoRunCommand(executablePath);
    const auto* bytes = reinterpret_cast<const uint8_t*>(command.c_str());
    RunValue value;
    value.present = true;
    value.type = REG_SZ;
    // The + 1 takes in the terminating NUL: for C:\a.exe the command has 17 characters, so 18 × 2
    // = 36 bytes are stored.
    value.data.assign(bytes, bytes + (command.size() + 1) * sizeof(wchar_t));
    return value;
}

bool ReadRunValue(RunValue& value, std::wstring& error) {
    // Cleared first, so the early returns for a missing key or value report an absent one.
    value = RunValue();
    HKEY raw = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &raw);
    if (status == ERROR_FILE_NOT_FOUND) return true;
    if (status != ERROR_SUCCESS) return ReadFailure(status, error);
    const UniqueRegKey key(raw);
    // The value may grow between asking its size and reading it.
    for (int round = 0; round < 4; ++round) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        status = RegQueryValueExW(key.get(), kRunValueName, nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND) return true;
        if (status != ERROR_SUCCESS) return ReadFailure(status, error);
        // Checked before the buffer is allocated, so a huge registry value cannot make it larger
        // than kMaxRunValueBytes.
        if (size > kMaxRunValueBytes) return ReadFailure(ERROR_BUFFER_OVERFLOW, error);
        std::vector<uint8_t> data(size);
        status = RegQueryValueExW(key.get(), kRunValueName, nullptr, &type, data.empty() ? nullptr : data.data(),
                                  &size);
        if (status == ERROR_FILE_NOT_FOUND) return true;
        // The value outgrew the buffer in between; the next round asks for the size again, and
        // after four such rounds the read fails.
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return ReadFailure(status, error);
        // The value may also have shrunk: with 40 bytes reported first and 36 then read, only 36
        // belong in the snapshot.
        data.resize(size);
        value.present = true;
        value.type = type;
        value.data = std::move(data);
        return true;
    }
    return ReadFailure(ERROR_MORE_DATA, error);
}

bool WriteRunValue(const RunValue& value, std::wstring& error) {
    HKEY raw = nullptr;
    if (!value.present) {
        LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_SET_VALUE, &raw);
        // Without the key there is nothing to delete, which is already the wanted state.
        if (status == ERROR_FILE_NOT_FOUND) return true;
        if (status != ERROR_SUCCESS) return WriteFailure(status, error);
        const UniqueRegKey key(raw);
        status = RegDeleteValueW(key.get(), kRunValueName);
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) return true;
        return WriteFailure(status, error);
    }
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &raw, nullptr);
    if (status != ERROR_SUCCESS) return WriteFailure(status, error);
    const UniqueRegKey key(raw);
    status = RegSetValueExW(key.get(), kRunValueName, 0, value.type, value.data.empty() ? nullptr : value.data.data(),
                            static_cast<DWORD>(value.data.size()));
    if (status != ERROR_SUCCESS) return WriteFailure(status, error);
    return true;
}

bool ApplyAutoRunAndSave(bool wanted, const ConfigWriteStep& writeConfig, std::wstring& error) {
    RunValue old;
    // Without a snapshot nothing could be put back, so a failed read ends here with the registry
    // untouched.
    if (!ReadRunValue(old, error)) return false;
    const RunValue wantedValue = wanted ? AutoRunValue(ExecutablePath()) : RunValue();
    if (!WriteRunValue(wantedValue, error)) return false;

    bool written = false;
    try {
        written = writeConfig(error);
    } catch (...) {
        // The caller reports the failure; the entry must not outlive it, and
        // if it does the caller must be able to say so.
        std::wstring restoreError;
        if (!WriteRunValue(old, restoreError)) throw AutoRunRestoreFailure(kRestoreErrorPrefix + restoreError);
        throw;
    }
    if (written) return true;

    std::wstring restoreError;
    const bool restored = WriteRunValue(old, restoreError);
    if (error.empty()) error = kAutoRunRestoredText;
    if (!restored) error += kRestoreErrorPrefix + restoreError;
    return false;
}

}  // namespace fw
