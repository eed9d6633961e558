/*
 * Defines a capture region against one display snapshot and later resolves it against another. An
 * absolute region is usable only while the layout signature is identical; an anchored one follows
 * its display by identity and may move with it. DefineFixedFromSelection ties this to the
 * configuration, asking the user before falling back from anchored to absolute. The status text
 * and the usability check both go through ResolveFixedRegion, so they agree for the same region
 * and snapshot. CurrentSnapshotOrNone reads the layout itself; the rest use the snapshots or
 * snapshot source passed in.
 */
#include "capture/fixed_region.h"

#include <cstdint>
#include <exception>
#include <stdexcept>

#include "capture/coordinate_text.h"

namespace fw {

namespace {

// Shared edges count as inside, so a region filling a whole monitor is contained in it.
bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlaps(const PixelRect& a, const PixelRect& b) {
    // The larger start must lie before the smaller end on both axes. Monitors spanning 0 to 1920
    // and 1920 to 3840 only touch: 1920 < 1920 is false, so they do not overlap.
    return (a.left > b.left ? a.left : b.left) < (a.right < b.right ? a.right : b.right) &&
           (a.top > b.top ? a.top : b.top) < (a.bottom < b.bottom ? a.bottom : b.bottom);
}

bool FitsInt32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Shifted in 64 bits: stored values come from a file and may be anything, and a
// wrapped coordinate must not turn into a plausible rectangle.
std::optional<PixelRect> Shifted(const PixelRect& rect, int64_t dx, int64_t dy) {
    const int64_t left = rect.left + dx, top = rect.top + dy;
    const int64_t right = rect.right + dx, bottom = rect.bottom + dy;
    // All four edges are checked before the casts below, so a rectangle is either shifted whole or
    // rejected.
    if (!FitsInt32(left) || !FitsInt32(top) || !FitsInt32(right) || !FitsInt32(bottom)) return std::nullopt;
    return PixelRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
}

void RequireSameLayout(const DisplaySnapshot& captureSnapshot, const SnapshotSource& currentSnapshot) {
    // Takes a fresh snapshot on each call; a failure of the source itself passes through to the
    // caller.
    if (currentSnapshot().signature != captureSnapshot.signature) throw std::runtime_error("layout changed");
}

}  // namespace

const wchar_t* const kAbsoluteFallbackQuestion =
    L"该区域跨屏，或无法验证唯一显示器身份。改用绝对坐标保存当前区域？显示布局变化后需要重新定义。";

FixedRegion FixedRegionFromConfig(const Config& config) {
    FixedRegion region;
    region.valid = config.FixedValid;
    region.absolute = config.FixedMode;
    region.rect = config.FixedRect;
    region.anchor = config.Anchor;
    region.identity = config.Identity;
    region.signature = config.Signature;
    region.dpi = config.Dpi;
    region.rotation = config.Rotation;
    return region;
}

// Must mirror FixedRegionFromConfig field by field; a field missing from either would not survive
// a round trip.
void StoreFixedRegion(Config& config, const FixedRegion& region) {
    config.FixedValid = region.valid;
    config.FixedMode = region.absolute;
    config.FixedRect = region.rect;
    config.Anchor = region.anchor;
    config.Identity = region.identity;
    config.Signature = region.signature;
    config.Dpi = region.dpi;
    config.Rotation = region.rotation;
}

bool RegionVisible(const DisplaySnapshot& snapshot, const PixelRect& rect) {
    // Being inside the virtual bounds is not enough: monitors of different sizes leave corners of
    // the union that no monitor shows, hence the overlap test below.
    if (rect.Empty() || !Contains(snapshot.virtualBounds, rect)) return false;
    for (const MonitorInfo& monitor : snapshot.monitors) {
        if (Overlaps(rect, monitor.rect)) return true;
    }
    return false;
}

FixedRegion DefineFixedRegion(const DisplaySnapshot& snapshot, const PixelRect& rect, bool absolute) {
    if (!RegionVisible(snapshot, rect)) throw std::runtime_error("region outside displays");
    FixedRegion region;
    region.valid = true;
    region.absolute = absolute;
    region.rect = rect;
    region.signature = snapshot.signature;
    // An absolute region may span monitors, so no anchor is looked for and the anchor fields keep
    // their defaults.
    if (absolute) return region;

    const MonitorInfo* anchor = nullptr;
    for (const MonitorInfo& monitor : snapshot.monitors) {
        if (!monitor.verified || !Contains(monitor.rect, rect)) continue;
        // Two verified monitors can both contain the rectangle if their areas overlap; picking one
        // would make the anchor depend on list order.
        if (anchor) throw std::runtime_error("ambiguous display");
        anchor = &monitor;
    }
    if (!anchor) throw std::runtime_error("single verified display required");
    region.anchor = anchor->rect;
    region.identity = anchor->identity;
    region.dpi = anchor->dpi;
    region.rotation = anchor->rotation;
    return region;
}

std::optional<PixelRect> ResolveFixedRegion(const FixedRegion& region, const DisplaySnapshot& snapshot) {
    if (!region.valid) return std::nullopt;
    if (region.absolute) {
        // Any difference anywhere in the layout may have moved what the
        // rectangle covers, so only the identical layout is trusted.
        if (snapshot.signature != region.signature || !RegionVisible(snapshot, region.rect)) return std::nullopt;
        return region.rect;
    }

    const MonitorInfo* match = nullptr;
    for (const MonitorInfo& monitor : snapshot.monitors) {
        // Matches by identity rather than device name, so a display that was given another device
        // name is still found.
        if (!monitor.verified || monitor.identity != region.identity) continue;
        if (match) return std::nullopt;  // the same display twice: no way to tell which is meant
        match = &monitor;
    }
    if (!match) return std::nullopt;
    // Only the display's position may have changed. With another size, rotation or DPI the stored
    // rectangle could cover different content.
    if (match->rect.Width() != region.anchor.Width() || match->rect.Height() != region.anchor.Height() ||
        match->rotation != region.rotation || match->dpi != region.dpi) {
        return std::nullopt;
    }
    // Moves the region by as much as its display moved. With an anchor left of 1920 and a region
    // left of 2000, a display now at left 0 gives a shift of -1920 and a new left of 80. Widening
    // first keeps the subtraction from overflowing.
    const auto candidate = Shifted(region.rect, int64_t(match->rect.left) - region.anchor.left,
                                   int64_t(match->rect.top) - region.anchor.top);
    // An empty rectangle would "fit" anywhere but there is nothing to capture.
    if (!candidate || candidate->Empty() || !Contains(match->rect, *candidate)) return std::nullopt;
    return candidate;
}

bool DefineFixedFromSelection(const DisplaySnapshot& captureSnapshot, const PixelRect& rect,
                              bool absolutePreference, Config& destination, const SnapshotSource& currentSnapshot,
                              const FixedRegionQuestion& askYesNo) {
    // Checked before anything is stored, since the rectangle only has meaning in the layout it was
    // selected in.
    RequireSameLayout(captureSnapshot, currentSnapshot);
    try {
        // The region is fully defined before StoreFixedRegion runs, so a failed definition leaves
        // destination as it was.
        StoreFixedRegion(destination, DefineFixedRegion(captureSnapshot, rect, absolutePreference));
        return true;
    } catch (const std::exception&) {
        // Absolute was already what was tried, so there is no fallback to offer and the reason
        // goes to the caller.
        if (absolutePreference) throw;
    }
    if (!askYesNo(kAbsoluteFallbackQuestion)) return false;
    // The question may have stayed open while the displays were rearranged.
    RequireSameLayout(captureSnapshot, currentSnapshot);
    const FixedRegion region = DefineFixedRegion(captureSnapshot, rect, true);
    StoreFixedRegion(destination, region);
    // Set only once the absolute region has been defined and stored, so declining or failing
    // leaves the preference alone.
    destination.FixedAbsolute = true;
    return true;
}

FixedRegion RecordLastRegion(const DisplaySnapshot& captureSnapshot, const PixelRect& resultRect) {
    bool onVerifiedMonitor = false;
    for (const MonitorInfo& monitor : captureSnapshot.monitors) {
        if (monitor.verified && Contains(monitor.rect, resultRect)) onVerifiedMonitor = true;
    }
    try {
        // The anchored form is requested only when a verified monitor contains the rectangle; a
        // region across two monitors becomes absolute without a question.
        return DefineFixedRegion(captureSnapshot, resultRect, !onVerifiedMonitor);
    } catch (const std::exception&) {
        return {};
    }
}

DisplaySnapshot CurrentSnapshotOrNone() {
    try {
        return TakeDisplaySnapshot();
    } catch (const std::exception&) {
        // With no monitors and zero bounds, neither an absolute nor an anchored region resolves
        // against this value, so callers need no separate error path.
        return DisplaySnapshot();
    }
}

bool FixedRegionUsableNow(const FixedRegion& region, const DisplaySnapshot& currentSnapshot) {
    return ResolveFixedRegion(region, currentSnapshot).has_value();
}

std::wstring FixedRegionStatusText(const FixedRegion& region, const DisplaySnapshot& currentSnapshot) {
    if (!region.valid) return L"固定区域：未定义";
    const std::optional<PixelRect> resolved = ResolveFixedRegion(region, currentSnapshot);
    std::wstring text = resolved ? L"固定区域可用：" : L"固定区域已失效：";
    // A usable region shows where it lies now, which for an anchored one may differ from the
    // stored rectangle; a lapsed one shows the stored coordinates.
    text += CoordinateText(resolved ? *resolved : region.rect);
    text += region.absolute ? L" · 绝对坐标" : L" · 显示器锚定";
    if (!resolved) text += L"；请重新定义。";
    return text;
}

}  // namespace fw
