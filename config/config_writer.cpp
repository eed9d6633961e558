/*
 * Builds the whole settings text in memory, writes it to a temporary file and then moves that file
 * over the target. The text is checked against the reader's own limits before the disk is touched.
 * Key names and value formats have to match what the reader looks up, since a key it does not find
 * falls back silently.
 */
#include "config/config_writer.h"

#include <windows.h>

#include <atomic>

#include "config/config_reader.h"
#include "config/new_file.h"
#include "config/utf16_text.h"
#include "output/path_utils.h"

namespace fw {
namespace {

// Atomic, so two threads of one process get different temporary names even within the same tick.
std::atomic<uint64_t> writeCounter{0};

std::wstring Number(int32_t value) { return std::to_wstring(value); }
std::wstring Flag(bool value) { return value ? L"1" : L"0"; }
// Left, top, right, bottom is the order in which the reader fills its PixelRect.
std::wstring RectText(const PixelRect& r) {
    return Number(r.left) + L"," + Number(r.top) + L"," + Number(r.right) + L"," + Number(r.bottom);
}

}  // namespace

std::wstring ConfigFileText(const Config& c) {
    std::wstring text(1, wchar_t(0xFEFF));
    const auto line = [&text](const wchar_t* key, const std::wstring& value) {
        text += key;
        text += L'=';
        text += value;
        text += L"\r\n";
    };
    text += L"[Fernwick]\r\n";
    line(L"Version", L"1");
    line(L"StartupTray", Flag(c.StartupTray));
    line(L"AutoRun", Flag(c.AutoRun));
    line(L"IncludeCursor", Flag(c.IncludeCursor));
    line(L"FullVirtual", Flag(c.FullVirtual));
    line(L"FixedAbsolute", Flag(c.FixedAbsolute));
    line(L"Snap", Flag(c.Snap));
    line(L"SaveMode", Number(c.SaveMode));
    line(L"AfterCopy", Number(c.AfterCopy));
    line(L"Delay", Number(c.Delay));
    line(L"DelayMode", Number(c.DelayMode));
    line(L"RecordFps", Number(c.RecordFps));
    line(L"RecordSeconds", Number(c.RecordSeconds));
    line(L"Folder", c.Folder);
    line(L"Pattern", c.Pattern);
    // These names must equal the "Hotkey" plus slot number that the reader builds. Raising
    // kHotkeyCount without adding names would leave null entries for the loop below.
    static const wchar_t* const kHotkeyKeys[kHotkeyCount] = {L"Hotkey0", L"Hotkey1", L"Hotkey2",
                                                            L"Hotkey3", L"Hotkey4", L"Hotkey5",
                                                            L"Hotkey6", L"Hotkey7"};
    for (int slot = 0; slot < kHotkeyCount; ++slot)
        line(kHotkeyKeys[slot], Number(c.Hotkeys[slot].key) + L"," + Number(c.Hotkeys[slot].modifiers));
    line(L"FixedValid", Flag(c.FixedValid));
    line(L"FixedMode", Flag(c.FixedMode));
    line(L"FixedRect", RectText(c.FixedRect));
    line(L"Anchor", RectText(c.Anchor));
    line(L"Identity", c.Identity);
    line(L"Signature", c.Signature);
    line(L"Dpi", Number(c.Dpi));
    line(L"Rotation", Number(c.Rotation));
    return text;
}

bool WriteConfigFile(const Config& config, const std::wstring& path, std::wstring& error) {
    const std::wstring text = ConfigFileText(config);
    const uint64_t sequence = ++writeCounter;
    // Same folder as the target, so that the final move is a rename on one
    // volume; process id and tick count keep two writers apart.
    const std::wstring temporary = path + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(static_cast<unsigned long>(GetTickCount())) + L"-" +
                                   std::to_wstring(sequence);
    // With two-byte code units the limit of 131072 bytes allows 65536 units, mark included.
    const size_t byteCount = text.size() * sizeof(wchar_t);
    // A file the reader would refuse as a whole would bring back every
    // default at the next start: better to keep the old one.
    if (byteCount > kMaxConfigFileBytes || !IsWellFormedUtf16(std::wstring_view(text).substr(1))) {
        // The code is given explicitly because no Windows call has failed at this point.
        error = L"配置写入失败：" + WindowsErrorText(ERROR_INVALID_DATA);
        return false;
    }
    // On failure WriteNewFile removes its own partial file, so there is nothing to clean up here.
    if (!WriteNewFile(temporary, text.data(), static_cast<uint32_t>(byteCount))) {
        error = L"配置写入失败：" + WindowsErrorText(GetLastError());
        return false;
    }
    // The content was flushed before this step, so the target name moves from one complete file to
    // another.
    if (MoveFileExW(ExtendedLengthPath(temporary).c_str(), ExtendedLengthPath(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // Saved at once, because the calls that follow can change the last error; it is set again
    // before returning.
    const DWORD moveError = GetLastError();
    error = L"配置发布失败：" + WindowsErrorText(moveError);
    DeleteFileW(ExtendedLengthPath(temporary).c_str());
    SetLastError(moveError);
    return false;
}

}  // namespace fw
