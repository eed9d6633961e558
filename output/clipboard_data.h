#pragma once
// What goes on the clipboard, built in memory: the CF_DIB block of an image and
// the CF_UNICODETEXT block of a text, each a movable global block.
#include <windows.h>

#include <cstdint>
#include <string>

#include "app/unique_handle.h"
#include "capture/image.h"
#include "capture/pixel_budget.h"

namespace fw {

struct GlobalMemoryTraits {
    static HGLOBAL Null() { return nullptr; }
    static bool Valid(HGLOBAL h) { return h != nullptr; }
    static void Close(HGLOBAL h) { GlobalFree(h); }
};
using UniqueGlobal = Unique<HGLOBAL, GlobalMemoryTraits>;

constexpr uint32_t kDibHeaderSize = sizeof(BITMAPINFOHEADER);
static_assert(sizeof(BITMAPINFOHEADER) == 40, "CF_DIB readers expect the 40-byte header");

// The image and its clipboard copy must fit the pixel budget together.
bool ClipboardDibFitsBudget(uint64_t imageBytes);

// A CF_DIB block that is still ours: its budget charge lasts as long as this
// holder, also after the block itself has been handed to the clipboard.
struct ClipboardDib {
    BudgetReservation charge;
    UniqueGlobal memory;
};

enum class DibBuild { Ok, TooLarge, NoMemory };

// Header plus bottom-up rows. TooLarge when the copy would not fit the budget
// (nothing is charged or allocated); NoMemory when the block cannot be made.
// Throws "pixel budget" for an unusable size and std::bad_alloc when the
// budget cannot take the block at this moment.
DibBuild BuildClipboardDib(const Image& image, ClipboardDib& out);

// The text with its terminating NUL; null when the block cannot be made.
UniqueGlobal BuildClipboardText(const std::wstring& text);

}  // namespace fw
