#pragma once
// The off-screen frame of one overlay window. A frame painted in several
// passes straight to the screen (picture, selection, panel, toolbar) can be
// seen half done while the selection is dragged; painted here first, it
// reaches the screen in one copy.
#include <windows.h>

#include <cstdint>

#include "app/unique_handle.h"

namespace fw {

class OverlayFrame {
public:
    OverlayFrame() = default;
    ~OverlayFrame();
    OverlayFrame(const OverlayFrame&) = delete;
    OverlayFrame& operator=(const OverlayFrame&) = delete;

    // A memory DC of the given size compatible with target, kept from frame to
    // frame; null when the system cannot make one (then paint directly).
    HDC Prepare(HDC target, int32_t width, int32_t height);
    // The last frame painted; null before the first.
    HDC dc() const { return dc_.get(); }

private:
    UniqueGdiObject bitmap_;
    UniqueMemoryDc dc_;
    HGDIOBJ original_ = nullptr;  // the DC's own bitmap, put back before ours is deleted
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace fw
