#pragma once
// The fixed region the user defines once and captures without selecting, and
// the last region, which is the same record kept only in memory. Every
// decision here is made against a display snapshot handed in by the caller;
// nothing in this file reads the system.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "capture/display_snapshot.h"
#include "capture/pixel_rect.h"
#include "config/config.h"

namespace fw {

// One defined (or undefined) region. A default value is undefined. Absolute
// regions hold only rect and the layout signature; anchored ones also hold the
// anchor display's rectangle, identity, DPI and rotation at definition time.
struct FixedRegion {
    bool valid = false;
    bool absolute = false;
    PixelRect rect;      // physical virtual-screen pixels at definition time
    PixelRect anchor;    // anchored: the display's full rectangle; absolute: zero
    std::wstring identity;   // anchored: the display's identity; absolute: empty
    std::wstring signature;  // layout signature at definition time (both modes)
    int32_t dpi = 0;         // anchored: the display's DPI; absolute: 0
    int32_t rotation = 0;    // anchored: the display's rotation; absolute: 0

    friend bool operator==(const FixedRegion&, const FixedRegion&) = default;
};

// The fixed region persisted in a configuration, and storing one back (the
// region is replaced whole; FixedAbsolute, the preference, is left alone).
FixedRegion FixedRegionFromConfig(const Config& config);
void StoreFixedRegion(Config& config, const FixedRegion& region);

// Non-empty, wholly inside the virtual bounds and covering at least one pixel
// of some monitor.
bool RegionVisible(const DisplaySnapshot& snapshot, const PixelRect& rect);

// Throws std::runtime_error with "region outside displays", "ambiguous
// display" or "single verified display required".
FixedRegion DefineFixedRegion(const DisplaySnapshot& snapshot, const PixelRect& rect, bool absolute);

// The rectangle to capture now, or nothing when the region is undefined or no
// longer fits the layout. Never throws.
std::optional<PixelRect> ResolveFixedRegion(const FixedRegion& region, const DisplaySnapshot& snapshot);

// Asked when the region cannot be anchored; true means Yes.
using FixedRegionQuestion = std::function<bool(const std::wstring& text)>;
// Takes the current layout (the application passes TakeDisplaySnapshot).
using SnapshotSource = std::function<DisplaySnapshot()>;

// Defines the fixed region from a rectangle chosen against captureSnapshot and
// stores it in destination. When it cannot be anchored the user is asked
// whether to fall back to absolute coordinates; on Yes the region is stored
// absolute and destination.FixedAbsolute switched on. Returns false, with
// destination untouched, when the user declines. Throws "layout changed" when
// the current layout no longer matches captureSnapshot, and the reasons of
// DefineFixedRegion.
bool DefineFixedFromSelection(const DisplaySnapshot& captureSnapshot, const PixelRect& rect,
                              bool absolutePreference, Config& destination, const SnapshotSource& currentSnapshot,
                              const FixedRegionQuestion& askYesNo);

// The question asked before falling back to absolute coordinates.
extern const wchar_t* const kAbsoluteFallbackQuestion;

// The last region from the rectangle of a capture whose output succeeded:
// anchored when a verified monitor wholly contains it, absolute otherwise,
// undefined when it cannot be defined at all. Never throws.
FixedRegion RecordLastRegion(const DisplaySnapshot& captureSnapshot, const PixelRect& resultRect);

// The settings window's status line for region, resolved against the current
// layout.
std::wstring FixedRegionStatusText(const FixedRegion& region, const DisplaySnapshot& currentSnapshot);

// The layout now, or no monitors at all when it cannot be read (every
// region is then no longer valid).
DisplaySnapshot CurrentSnapshotOrNone();

// The one validity check of the fixed region outside a capture: the tray
// menu offers the quick capture exactly when the settings window shows the
// region as available, both against the layout now.
bool FixedRegionUsableNow(const FixedRegion& region, const DisplaySnapshot& currentSnapshot);

}  // namespace fw
