#include "output/png_file_publish.h"

#include <cwchar>

#include "output/path_utils.h"
#include "output/png_encoder.h"
#include "output/win32_hresult.h"

namespace fw {

namespace {
constexpr int kTemporaryAttempts = 100;
constexpr int kHighestNumber = 999;

// Each message names the step that failed and, for the file system's steps,
// where: a folder that refuses new files is not an encoding problem.
const wchar_t kEncodeFailed[] = L"PNG 编码失败：";
const wchar_t kCreateFailed[] = L"无法在文件夹中创建文件：";
const wchar_t kWriteFailed[] = L"无法在文件夹中写入文件：";
const wchar_t kSaveFailed[] = L"文件保存失败：";
const wchar_t kRemoteUncertain[] = L"保存结果待核验：请先检查目标文件，确认后再重试。\r\n";
const wchar_t kTooManyNames[] = L"同名文件过多，请更换目录或文件名。";

bool IsExistsHresult(HRESULT hr) {
    return hr == HresultFromWin32(ERROR_FILE_EXISTS) || hr == HresultFromWin32(ERROR_ALREADY_EXISTS);
}

// Deletes the temporary file on every way out that did not move it, an
// exception included, so that no partial file is left behind.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() {
        if (!path_.empty()) DeleteFileW(ExtendedLengthPath(path_).c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    void Track(const std::wstring& path) { path_ = path; }
    void Moved() { path_.clear(); }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};
}  // namespace

std::wstring PngFileError(PngFileStep step, const std::wstring& folder, HRESULT hr) {
    const std::wstring system = WindowsErrorText(static_cast<uint32_t>(hr));
    switch (step) {
        case PngFileStep::Create: return kCreateFailed + folder + L"\r\n" + system;
        case PngFileStep::Write: return kWriteFailed + folder + L"\r\n" + system;
        default: return kEncodeFailed + system;
    }
}

std::wstring NumberedTargetPath(const std::wstring& target, int n) {
    if (n == 0) return target;
    std::wstring digits = std::to_wstring(n);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), L'0');
    const size_t stem = target.size() >= 4 ? target.size() - 4 : 0;
    return target.substr(0, stem) + L"_" + digits + target.substr(stem);
}

std::wstring TemporaryFileName(DWORD processId, uint64_t sequence, DWORD tick, int attempt) {
    return L".Fernwick-" + std::to_wstring(processId) + L"-" + std::to_wstring(sequence) + L"-" +
           std::to_wstring(tick) + L"-" + std::to_wstring(attempt) + L".tmp";
}

bool IsRemoteTarget(const std::wstring& path, const DriveTypeLookup& driveType) {
    // The extended-length prefix says nothing about where the file lives: a
    // local drive behind it is still a drive, its UNC form still a share.
    const std::wstring extended = L"\\\\?\\";
    const bool isExtended = path.rfind(extended, 0) == 0;
    const std::wstring plain = isExtended ? path.substr(extended.size()) : path;
    if (isExtended && _wcsnicmp(plain.c_str(), L"UNC\\", 4) == 0) return true;
    if (plain.rfind(L"\\\\", 0) == 0) return true;
    if (isExtended && (plain.size() < 2 || plain[1] != L':')) return true;
    return driveType(plain.substr(0, 3)) == DRIVE_REMOTE;
}

PublishSystem PublishSystem::Real() {
    PublishSystem system;
    system.tickCount = [] { return GetTickCount(); };
    system.driveType = [](const std::wstring& root) { return GetDriveTypeW(root.c_str()); };
    return system;
}

SaveOutcome SavePngFile(const SaveRequest& request) { return SavePngFile(request, PublishSystem::Real()); }

SaveOutcome SavePngFile(const SaveRequest& request, const PublishSystem& system) {
    SaveOutcome outcome;
    outcome.sequence = request.sequence;
    if (!request.image) {
        outcome.error = kEncodeFailed + WindowsErrorText(static_cast<uint32_t>(E_POINTER));
        return outcome;
    }

    // Encode into a fresh temporary file in the target's own folder, so that
    // publishing is a rename on one volume.
    TemporaryFile temporary;
    const std::wstring folder = ParentDirectory(request.target);
    for (int attempt = 0;; ++attempt) {
        const std::wstring path =
            JoinPath(folder, TemporaryFileName(GetCurrentProcessId(), request.sequence, system.tickCount(), attempt));
        bool created = false;
        PngFileStep failed = PngFileStep::None;
        const HRESULT hr = EncodePngToNewFile(*request.image, path, created, &failed);
        if (created) temporary.Track(path);
        if (SUCCEEDED(hr)) break;
        if (!created && IsExistsHresult(hr) && attempt + 1 < kTemporaryAttempts) continue;
        outcome.error = PngFileError(failed, folder, hr);
        return outcome;
    }

    PublishTemporaryFile(temporary.path(), request.target, request.replace, request.autoNumber, system, outcome);
    if (outcome.published) temporary.Moved();
    return outcome;
}

void PublishTemporaryFile(const std::wstring& temporary, const std::wstring& target, bool replace, bool autoNumber,
                          const PublishSystem& system, SaveOutcome& outcome) {
    // Numbering never replaces an existing file, whatever replace says.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace && !autoNumber ? MOVEFILE_REPLACE_EXISTING : 0);
    const std::wstring source = ExtendedLengthPath(temporary);
    for (int n = 0; n <= kHighestNumber; ++n) {
        const std::wstring candidate = autoNumber ? NumberedTargetPath(target, n) : target;
        outcome.path = candidate;
        if (MoveFileExW(source.c_str(), ExtendedLengthPath(candidate).c_str(), flags)) {
            outcome.published = true;
            return;
        }
        const DWORD error = GetLastError();
        if (autoNumber && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)) continue;

        // On a network target a failed move may still have taken effect.
        const bool remote = IsRemoteTarget(candidate, system.driveType);
        outcome.uncertain = remote;
        outcome.error = remote ? kRemoteUncertain + WindowsErrorText(error)
                               : kSaveFailed + candidate + L"\r\n" + WindowsErrorText(error);
        return;
    }
    outcome.error = kTooManyNames;
}

}  // namespace fw
