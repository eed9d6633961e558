#pragma once
// One attempt to put an image (CF_DIB) or a text (CF_UNICODETEXT) on the
// clipboard, with the given window as the clipboard owner.
#include <windows.h>

#include <string>

#include "capture/image.h"

namespace fw {

// Busy: another program holds the clipboard open (worth trying again soon).
// TooLarge: the copy can never fit the pixel budget (trying again is useless).
enum class ClipboardResult { Success, Busy, Failed, TooLarge };

// TooLarge without touching the clipboard when the copy would not fit the pixel
// budget. Throws std::bad_alloc when the budget cannot take the copy now.
ClipboardResult CopyImageToClipboard(HWND owner, const Image& image);
ClipboardResult CopyTextToClipboard(HWND owner, const std::wstring& text);

}  // namespace fw
