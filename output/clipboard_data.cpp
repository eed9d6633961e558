/*
 * Builds the global memory blocks that are handed to the clipboard. Both builders allocate, lock,
 * fill and unlock a local UniqueGlobal, so a failed lock frees the block on return. The image path
 * also checks the pixel budget and charges it before allocating.
 */
#include "output/clipboard_data.h"

#include <cstring>

namespace fw {

bool ClipboardDibFitsBudget(uint64_t imageBytes) {
    // Image and copy count together: 100 bytes of pixels need 240 with the header.
    return 2 * imageBytes + kDibHeaderSize <= kPixelBudgetLimit;
}

DibBuild BuildClipboardDib(const Image& image, ClipboardDib& out) {
    const uint32_t size = ImageByteSize(image.width, image.height);
    if (!ClipboardDibFitsBudget(size)) return DibBuild::TooLarge;
    // A buffer shorter than its stated size must not be read past its end.
    if (image.pixels.size() < size) return DibBuild::NoMemory;
    // A reused holder lets its old block go before the new charge is taken.
    out.memory.reset();
    out.charge.reserve(size + kDibHeaderSize);

    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, size_t(size) + kDibHeaderSize));
    if (!block) return DibBuild::NoMemory;
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block.get()));
    if (!bytes) return DibBuild::NoMemory;

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = image.width;
    header.biHeight = image.height;  // positive: the rows are stored bottom-up
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = size;
    std::memcpy(bytes, &header, sizeof(header));
    uint8_t* row = bytes + kDibHeaderSize;
    // Copies from the image's last row up: height 3 gives rows 2, 1, 0.
    for (int32_t y = image.height - 1; y >= 0; --y) {
        std::memcpy(row, image.Row(y), image.Stride());
        row += image.Stride();
    }
    GlobalUnlock(block.get());
    out.memory = std::move(block);
    return DibBuild::Ok;
}

UniqueGlobal BuildClipboardText(const std::wstring& text) {
    // The extra character is the NUL that c_str() supplies to the copy.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!block) return block;
    auto* chars = static_cast<wchar_t*>(GlobalLock(block.get()));
    if (!chars) return UniqueGlobal();
    std::memcpy(chars, text.c_str(), bytes);
    GlobalUnlock(block.get());
    return block;
}

}  // namespace fw
