#pragma once
// The per-user Run entry that starts the program at logon in the tray. The
// registry is changed first and put back exactly as it was (type and bytes)
// when the configuration file then cannot be written, so that the two never
// disagree.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fw {

constexpr const wchar_t* kRunKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kRunValueName = L"Fernwick";
// A larger value is not ours to restore: refused as unreadable.
constexpr DWORD kMaxRunValueBytes = 1048576;

// The text shown when the configuration write failed without a message of its
// own and the entry was put back.
extern const wchar_t* const kAutoRunRestoredText;

// A snapshot of the Run value that can be written back unchanged.
struct RunValue {
    bool present = false;
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
    friend bool operator==(const RunValue&, const RunValue&) = default;
};

// The command Windows runs at logon: the quoted executable path and " --tray".
std::wstring AutoRunCommand(const std::wstring& executablePath);
// That command as the REG_SZ value written when auto-start is on (with its NUL).
RunValue AutoRunValue(const std::wstring& executablePath);

bool ReadRunValue(RunValue& value, std::wstring& error);
// Deletes the value when it is absent in the snapshot, else writes its type and bytes.
bool WriteRunValue(const RunValue& value, std::wstring& error);

// Writes the configuration (the step fills the error text on failure).
using ConfigWriteStep = std::function<bool(std::wstring& error)>;

// Thrown in place of the configuration write's exception when putting the
// previous entry back failed too: the user must learn that the entry is left
// changed. note is "\r\n登录自启恢复失败：" and the system's text.
struct AutoRunRestoreFailure : std::runtime_error {
    explicit AutoRunRestoreFailure(std::wstring text) : std::runtime_error("auto-run restore"), note(std::move(text)) {}
    std::wstring note;
};

// Sets the Run entry for `wanted`, then runs writeConfig; when that fails or
// throws, the previous entry is restored before returning false (or
// rethrowing, as AutoRunRestoreFailure when the restore failed). error holds
// the complete message for the user.
bool ApplyAutoRunAndSave(bool wanted, const ConfigWriteStep& writeConfig, std::wstring& error);

}  // namespace fw
