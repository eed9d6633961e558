#include "capture/cursor_compositing.h"

#include <cstring>
#include <stdexcept>

#include "capture/dib_surface.h"
#include "capture/pixel_budget.h"
#include "capture/pixel_ops.h"

namespace fw {
namespace {

// The two bitmaps GetIconInfo hands over, deleted on every path.
struct IconBitmaps {
    ICONINFO info = {};
    ~IconBitmaps() {
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
};

static_assert(sizeof(void*) != 4 || sizeof(CURSORINFO) == 20, "32-bit CURSORINFO is 20 bytes");

}  // namespace

POINT CursorPosition() {
    POINT p = {0, 0};
    if (!GetCursorPos(&p)) p = {0, 0};
    return p;
}

HICON CopyCurrentCursor() {
    CURSORINFO info = {};
    info.cbSize = sizeof(info);
    // The cursor is a detail of the picture, never a reason to lose it: one
    // that cannot be read (another process's cursor under Wine, a secure
    // desktop on Windows: error 1402) is left out. So is "no cursor", which a
    // program shows by setting a null one.
    if (!GetCursorInfo(&info)) return nullptr;
    if (!(info.flags & CURSOR_SHOWING) || !info.hCursor) return nullptr;
    return CopyIcon(info.hCursor);
}

bool CursorFitsBudget(uint64_t heldBytes, int32_t width, int32_t height) {
    return heldBytes + uint64_t(width) * uint64_t(height) * 8 <= kPixelBudgetLimit;
}

bool DrawCursorIntoImage(Image& image, const PixelRect& rect, uint64_t heldBytes, HICON cursor, int32_t x,
                         int32_t y) {
    if (!CursorFitsBudget(heldBytes, image.width, image.height)) throw std::runtime_error("cursor pixel budget");
    const size_t bytes = size_t(image.width) * size_t(image.height) * 4;
    // The icon drawing needs a device context, so it works on a DIB copy.
    DibSurface scratch;
    scratch.create(image.width, image.height);
    std::memcpy(scratch.bits(), image.pixels.data(), bytes);
    IconBitmaps icon;
    if (!GetIconInfo(cursor, &icon.info)) return false;
    const int left = int(int64_t(x) - rect.left - int64_t(icon.info.xHotspot));
    const int top = int(int64_t(y) - rect.top - int64_t(icon.info.yHotspot));
    // A drawing that failed may have left part of a cursor in the scratch
    // copy; the image keeps the screen as it was.
    if (!DrawIconEx(scratch.dc(), left, top, cursor, 0, 0, 0, nullptr, DI_NORMAL) || !GdiFlush()) return false;
    std::memcpy(image.pixels.data(), scratch.bits(), bytes);
    // GDI leaves alpha undefined where it drew.
    ForceOpaque(image.pixels.data(), size_t(image.width) * size_t(image.height));
    return true;
}

}  // namespace fw
