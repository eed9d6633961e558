#pragma once
// Reading a screen area in bands of rows. Wine copies a screen read through
// temporary buffers the size of the whole read; past about half a megabyte
// the C library hands those buffers back to the system after every read, so
// each read faults in fresh pages, which on a virtualised machine costs more
// than the copy itself (13 ms instead of under 1 ms for 800 × 600, 230 ms
// instead of 12 ms for 3840 × 2160). Bands below that size reuse the same
// memory every time. On Windows the bands cost only a few more calls.
#include <windows.h>

#include <cstdint>

#include "capture/pixel_rect.h"

namespace fw {

// What every screen read copies: layered windows included.
constexpr DWORD kScreenCopy = SRCCOPY | CAPTUREBLT;
static_assert(kScreenCopy == 0x40CC0020);

// Bytes of one band at most; a band is never less than one row.
constexpr uint64_t kScreenBandBytes = 480 * 1024;

// Rows per band for an area this many pixels wide: at least 1.
int32_t ScreenBandRows(int64_t width);

// Copies the screen's area into target at (0, 0), band by band, top to
// bottom, and flushes GDI; false when any band could not be copied.
bool CopyScreenArea(HDC target, HDC screen, const PixelRect& area);

}  // namespace fw
