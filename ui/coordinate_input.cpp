/*
 * Turns the four typed texts into a checked rectangle, and finds the monitor rectangle an entry
 * can start from. CheckCoordinateEntry parses the texts, then tests layout, size, visibility and
 * pixel count, and throws at the first failure. It changes no state, so a caller can simply try
 * again with other texts.
 */
#include "ui/coordinate_input.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "capture/fixed_region.h"
#include "capture/pixel_budget.h"

namespace fw {

const wchar_t* const kCoordinateRejectedText =
    L"请输入有效的整数坐标和正宽高，区域必须位于当前显示范围。跨屏固定区域需要启用绝对坐标。";

std::optional<int32_t> ParseCoordinateValue(const std::wstring& text) {
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but never clears it, so an ERANGE left from earlier would
    // refuse a good number.
    errno = 0;
    const long long value = std::wcstoll(begin, &end, 10);
    if (end == begin) return std::nullopt;                                    // no digits
    if (static_cast<size_t>(end - begin) != text.size()) return std::nullopt;  // something follows (or a NUL)
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    // Both limits are allowed: 1000000 and -1000000 pass, 1000001 does not.
    if (value < -kMaxCoordinateMagnitude || value > kMaxCoordinateMagnitude) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Right and bottom are outside, so a point on the border of two adjoining monitors belongs to only
// one. A point in no monitor gets the first one, and a snapshot without monitors gives a default
// PixelRect.
PixelRect MonitorRectAt(const DisplaySnapshot& snapshot, int32_t x, int32_t y) {
    for (const MonitorInfo& monitor : snapshot.monitors) {
        const PixelRect& r = monitor.rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return r;
    }
    return snapshot.monitors.empty() ? PixelRect() : snapshot.monitors.front().rect;
}

PixelRect CheckCoordinateEntry(const std::array<std::wstring, 4>& texts, const DisplaySnapshot& snapshot,
                               const std::wstring& freshSignature) {
    int32_t values[4] = {};
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::optional<int32_t> value = ParseCoordinateValue(texts[i]);
        if (!value) throw std::runtime_error("number");
        values[i] = *value;
    }
    // The numbers were typed against the snapshot's layout, so a changed signature refuses them
    // before they are compared with its monitors.
    if (freshSignature != snapshot.signature) throw std::runtime_error("layout changed");
    const int32_t x = values[0], y = values[1], width = values[2], height = values[3];
    if (width < 1 || height < 1) throw std::runtime_error("size");
    // Each value is at most a million in magnitude, so the sums stay in range.
    const PixelRect rect{x, y, x + width, y + height};
    if (!RegionVisible(snapshot, rect)) throw std::runtime_error("display bounds");
    // The size itself is not needed; the call is made for its exception.
    ImageByteSize(width, height);  // throws "pixel budget"
    return rect;
}

}  // namespace fw
