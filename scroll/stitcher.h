#pragma once
// Stitching the reads of a scrolling area into one picture: each new read is
// matched against the one before by row hashes, and only the rows that came
// into view are appended. Rows that stayed put at the top and bottom through
// every step that moved are a fixed header and footer and appear once.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "capture/image.h"
#include "scroll/row_hash.h"
#include "scroll/scroll_canvas.h"

namespace fw {

enum class StitchOutcome {
    NoMove,     // the content did not move; nothing added
    Moved,      // the content moved; addedRows may be 0 (it moved back up)
    Ambiguous,  // the distance cannot be decided; the picture is unchanged
    Full,       // the picture reached its largest size; what fitted was added
};

// What the caller knows about one step besides the pixels.
struct StitchHint {
    int32_t notches = 0;                 // wheel notches sent since the last read
    std::optional<int32_t> scrollPos;    // the window's vertical scroll-bar position, when it has one
};

struct StitchStep {
    StitchOutcome outcome = StitchOutcome::NoMove;
    int32_t move = 0;       // rows the content moved up (negative: down)
    int32_t addedRows = 0;
};

struct StitchState {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<ScrollCanvas> body;  // everything but the footer, header first
    ImagePtr first;                      // the first read: the footer's pixels are taken from it
    std::vector<uint64_t> previous;      // row hashes of the last read
    std::vector<uint64_t> current;
    int32_t header = -1;  // fixed rows at the top, known once a step moved; -1 before
    int32_t footer = -1;
    int64_t viewOffset = 0;      // body row that the last read's row 0 stands for
    int32_t movePerNotch = 0;    // learnt from the steps so far; 0 while unknown
    double rowsPerScrollUnit = 0;
    std::optional<int32_t> scrollPos;
};

// Starts a picture from the first read of the area. Throws on a bad size or
// when the pixel budget is full.
void StartStitch(StitchState& state, const FrameView& first, std::optional<int32_t> scrollPos);

// Matches a new read of the same area against the last one and appends what
// came into view. A move is accepted only when the overlap agrees except for
// at most 2 % of its rows; the rows already in the picture are never changed.
StitchStep StitchFrame(StitchState& state, const FrameView& frame, const StitchHint& hint);

// Rows the finished picture has: the body plus the footer.
int32_t StitchedHeight(const StitchState& state);

// The finished picture as an image (header, content, footer).
ImagePtr ComposeStitched(const StitchState& state);

}  // namespace fw
