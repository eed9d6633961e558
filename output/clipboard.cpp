#include "output/clipboard.h"

#include "output/clipboard_data.h"

namespace fw {
namespace {

// The block stays ours (and is freed) unless the clipboard took it.
ClipboardResult PutOnClipboard(HWND owner, UINT format, UniqueGlobal& block) {
    // Some systems accept SetClipboardData without an open clipboard and drop
    // the data, so only a successful open counts as access.
    if (!OpenClipboard(owner)) return ClipboardResult::Busy;
    if (!EmptyClipboard() || !SetClipboardData(format, block.get())) {
        CloseClipboard();
        return ClipboardResult::Failed;
    }
    block.release();
    CloseClipboard();
    return ClipboardResult::Success;
}

}  // namespace

ClipboardResult CopyImageToClipboard(HWND owner, const Image& image) {
    ClipboardDib dib;
    switch (BuildClipboardDib(image, dib)) {
        case DibBuild::Ok: break;
        case DibBuild::TooLarge: return ClipboardResult::TooLarge;
        default: return ClipboardResult::Failed;
    }
    return PutOnClipboard(owner, CF_DIB, dib.memory);
}

ClipboardResult CopyTextToClipboard(HWND owner, const std::wstring& text) {
    UniqueGlobal block = BuildClipboardText(text);
    if (!block) return ClipboardResult::Failed;
    return PutOnClipboard(owner, CF_UNICODETEXT, block);
}

}  // namespace fw
