/*
 * Formats a recording's status line and file name with no state of its own; RecordStatusText gets
 * its size part from ApproximateSizeText.
 */
#include "record/record_text.h"

#include <cwchar>

namespace fw {

std::wstring ApproximateSizeText(uint64_t bytes) {
    wchar_t text[32];
    if (bytes < 1024 * 1024) {
        // Rounds up, so a single byte already shows as 1 KB and only an empty file as 0.
        std::swprintf(text, 32, L"约 %u KB", unsigned((bytes + 1023) / 1024));
    } else {
        // Tenths of a megabyte in integers, so that every build rounds alike.
        const uint64_t tenths = (bytes * 10 + 512 * 1024) / (1024 * 1024);
        // 1,258,291 bytes give 12 tenths, shown as 1.2.
        std::swprintf(text, 32, L"约 %u.%u MB", unsigned(tenths / 10), unsigned(tenths % 10));
    }
    return text;
}

std::wstring RecordStatusText(uint32_t elapsedMs, uint32_t frames, uint64_t bytes, uint32_t dropped, bool paused) {
    const uint32_t seconds = elapsedMs / 1000;
    wchar_t clock[16];
    // Minutes run on past an hour: 3,600,000 ms shows as 60:00.
    std::swprintf(clock, 16, L"%02u:%02u", unsigned(seconds / 60), unsigned(seconds % 60));
    std::wstring text = std::wstring(paused ? L"已暂停 " : L"录制中 ") + clock + L" · " + std::to_wstring(frames) +
                        L" 帧 · " + ApproximateSizeText(bytes);
    if (dropped > 0) text += L" · 丢弃 " + std::to_wstring(dropped) + L" 帧";
    return text;
}

std::wstring GifFileName(const std::wstring& pattern, PatternValues values) {
    values.mode = L"gif";
    std::wstring name = ExpandPattern(pattern, values);
    // Relies on the expanded name ending in a four-character extension, which is cut off by length
    // without being checked.
    name.replace(name.size() - 4, 4, L".gif");
    return name;
}

}  // namespace fw
