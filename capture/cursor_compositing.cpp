#include "capture/cursor_compositing.h"

#include <stdexcept>

namespace fw {

// Cursor drawing is not written yet. Refusing loudly keeps a capture that
// asked for the cursor from passing silently without one.
void DrawCursorIntoImage(Image&, const PixelRect&, uint64_t, HICON, int32_t, int32_t) {
    throw std::runtime_error("cursor compositing unavailable");
}

}  // namespace fw
