/*
 * Lets a test have the clipboard held open by a second process, and read back or clear what is on
 * it. ClipboardHolder shares two named events with the helper: one reports that the clipboard is
 * open, the other tells it to close. The readers copy the data while it is locked and return an
 * empty result when the clipboard cannot be opened or lacks the format.
 */
#include "clipboard_helpers.h"

#include <cstdlib>
#include <cstring>

namespace fwtest {

// The process id and counter keep the event names of several holders apart. Both events must exist
// before the helper starts, because it only opens them and exits with 2 if one is missing.
ClipboardHolder::ClipboardHolder() {
    static int counter = 0;
    const std::wstring base =
        L"FernwickClipboardTest." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++counter);
    // Manual reset leaves the event signalled after a wait, so Holding can be asked more than
    // once.
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, (base + L".ready").c_str()));
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, (base + L".stop").c_str()));
    process_ = Process(EnvVar(L"FW_HELPER"), L"clipboard-hold " + base + L".ready " + base + L".stop");
}

// Waits up to 15 seconds for the helper's signal; a helper that could not open the clipboard never
// sends it, which gives false after the full wait.
bool ClipboardHolder::Holding() const {
    return process_.started() && WaitForSingleObject(ready_.get(), 15000) == WAIT_OBJECT_0;
}

long ClipboardHolder::LetGo() {
    SetEvent(stop_.get());
    return process_.Wait();
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

SIZE ClipboardDibSize() {
    SIZE size = {0, 0};
    if (!OpenClipboard(nullptr)) return size;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data))) {
            size = {header->biWidth, header->biHeight};
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return size;
}

fw::ImagePtr ClipboardDibImage() {
    fw::ImagePtr image;
    if (!OpenClipboard(nullptr)) return image;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data))) {
            // Checks the block's size before any pixel is read. Rows of 32-bit pixels need no
            // padding: 10 x 5 pixels after a 40-byte header need 240 bytes. GlobalSize may report
            // more than was asked for, hence >=.
            const bool readable = header->biBitCount == 32 && header->biCompression == BI_RGB && header->biWidth > 0 &&
                                  header->biHeight != 0 &&
                                  GlobalSize(data) >= header->biSize + size_t(header->biWidth) * 4 *
                                                                           size_t(std::abs(header->biHeight));
            if (readable) {
                const int32_t height = std::abs(header->biHeight);
                image = fw::CreateImage(header->biWidth, height);
                const auto* rows = reinterpret_cast<const uint8_t*>(header) + header->biSize;
                for (int32_t y = 0; y < height; ++y) {
                    // A positive height stores the bottom row first.
                    const int32_t stored = header->biHeight > 0 ? height - 1 - y : y;
                    // The image's stride also steps through the source, so it must equal biWidth *
                    // 4.
                    std::memcpy(image->Row(y), rows + size_t(stored) * image->Stride(), image->Stride());
                }
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return image;
}

void ClearClipboard() {
    // If another program has the clipboard open, its contents stay as they are.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

}  // namespace fwtest
