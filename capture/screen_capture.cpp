#include "capture/screen_capture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "app/unique_handle.h"
#include "capture/capture_plan.h"
#include "capture/cursor_compositing.h"
#include "capture/pixel_budget.h"
#include "capture/pixel_ops.h"
#include "capture/screen_bands.h"

namespace fw {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

std::unique_ptr<DibSurface> CreateSurface(const PixelRect& area) {
    auto surface = std::make_unique<DibSurface>();
    surface->create(static_cast<int32_t>(area.Width()), static_cast<int32_t>(area.Height()));
    return surface;
}

size_t PixelCount(const DibSurface& surface) {
    // Already checked on creation; a second look costs nothing and keeps the
    // whole-surface loops below from trusting a size blindly.
    return ImageByteSize(surface.width(), surface.height()) / 4;
}

// One capture's share of an image row: columns [x0, x1) of the image.
struct RowSpan {
    int64_t x0;
    int64_t x1;
};

void FillOpaqueBlack(uint8_t* row, int64_t x0, int64_t x1) {
    uint32_t* pixels = reinterpret_cast<uint32_t*>(row);
    std::fill(pixels + x0, pixels + x1, kOpaqueBlack);
}

}  // namespace

std::vector<MonitorCapture> CaptureMonitors(const DisplaySnapshot& snapshot, bool overlay, const PixelRect& rect) {
    const std::vector<PixelRect> working = PlanCapture(snapshot.monitors, overlay, rect);

    // Declared before the screen DC so that, on failure, the DC goes back
    // first and the surfaces made so far are released after it.
    std::vector<MonitorCapture> captures;
    ScopedScreenDc screen;
    if (!screen) throw std::runtime_error("GetDC");

    for (size_t i = 0; i < snapshot.monitors.size(); ++i) {
        const PixelRect& area = working[i];
        if (area.Empty()) continue;

        MonitorCapture entry;
        entry.monitor = snapshot.monitors[i];
        entry.captured = area;
        entry.surface = CreateSurface(area);
        DibSurface& surface = *entry.surface;
        if (!CopyScreenArea(surface.dc(), screen.get(), area)) throw std::runtime_error("BitBlt/GdiFlush");
        // Screen reads leave alpha undefined (often 0); images are opaque.
        const size_t count = PixelCount(surface);
        ForceOpaque(surface.bits(), count);

        if (overlay) {
            entry.dimmed = CreateSurface(area);
            DimPixels(surface.bits(), entry.dimmed->bits(), count);
        }
        captures.push_back(std::move(entry));
    }
    return captures;
}

ImagePtr ComposeCapture(const std::vector<MonitorCapture>& captures, const PixelRect& rect, HICON cursorIcon,
                        int32_t cursorX, int32_t cursorY) {
    std::vector<CapturedArea> areas;
    areas.reserve(captures.size());
    for (const MonitorCapture& capture : captures) areas.push_back({capture.captured, capture.dimmed != nullptr});
    const uint64_t heldBytes = PlanCompose(areas, rect);

    ImagePtr image = CreateImage(static_cast<int32_t>(rect.Width()), static_cast<int32_t>(rect.Height()));

    // Row by row: the columns no capture covers become opaque black, then each
    // capture's span is copied in list order, so later captures overwrite
    // earlier ones. Every image byte is written once or twice, never read.
    std::vector<RowSpan> spans;
    spans.reserve(captures.size());
    for (int32_t y = 0; y < image->height; ++y) {
        const int64_t screenY = int64_t(rect.top) + y;
        uint8_t* row = image->Row(y);

        spans.clear();
        for (const MonitorCapture& capture : captures) {
            const PixelRect& c = capture.captured;
            if (screenY < c.top || screenY >= c.bottom) continue;
            const int64_t x0 = std::max<int64_t>(rect.left, c.left) - rect.left;
            const int64_t x1 = std::min<int64_t>(rect.right, c.right) - rect.left;
            if (x0 < x1) spans.push_back({x0, x1});
        }

        std::sort(spans.begin(), spans.end(), [](const RowSpan& a, const RowSpan& b) { return a.x0 < b.x0; });
        int64_t filled = 0;
        for (const RowSpan& span : spans) {
            if (span.x0 > filled) FillOpaqueBlack(row, filled, span.x0);
            filled = std::max(filled, span.x1);
        }
        if (filled < image->width) FillOpaqueBlack(row, filled, image->width);

        for (const MonitorCapture& capture : captures) {
            const PixelRect& c = capture.captured;
            if (screenY < c.top || screenY >= c.bottom) continue;
            const int64_t x0 = std::max<int64_t>(rect.left, c.left);
            const int64_t x1 = std::min<int64_t>(rect.right, c.right);
            if (x0 >= x1) continue;
            const DibSurface& surface = *capture.surface;
            const uint8_t* source =
                surface.bits() + (size_t(screenY - c.top) * size_t(surface.width()) + size_t(x0 - c.left)) * 4;
            std::memcpy(row + size_t(x0 - rect.left) * 4, source, size_t(x1 - x0) * 4);
        }
    }

    if (cursorIcon) DrawCursorIntoImage(*image, rect, heldBytes, cursorIcon, cursorX, cursorY);
    return image;
}

}  // namespace fw
