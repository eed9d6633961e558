#pragma once
// Stitching the reads of a scrolling area into one picture: each new read is
// matched against the one before by row hashes, and only the rows that came
// into view are appended. Rows that stayed put at the top and bottom through
// every step that moved are a fixed header and footer and appear once.
//
// Matching looks only at the column strips that move with the content: a
// strip that does not follow the move of the others (a scroll bar, a side
// bar, a floating button, a clock) is left out of every later comparison.
// The picture keeps the full width; each row shows what the read it was
// taken from had there.
//
// The newly shown rows of a step are provisional: a window that paints in
// two phases shows them stale at first. They are taken again from the next
// read that shows them inside its overlap, and only then belong to the
// finished picture.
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
    Blank,      // an unchanged read taken as a blank stretch moved by the known move (rows added on trust)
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
    int32_t repaintedRows = 0;  // provisional rows that this read showed differently: the window paints late
    // Rows of the band that stayed where they were although the content
    // moved: a window that has not painted the new rows yet still shows the
    // old ones there.
    int32_t unmovedRows = 0;
};

// Blank content is followed on trust for at most this many area heights.
constexpr int32_t kBlankTrustAreas = 3;

struct StitchState {
    int32_t width = 0;
    int32_t height = 0;
    int32_t strips = 0;
    std::unique_ptr<ScrollCanvas> body;  // everything but the footer, header first
    ImagePtr first;                      // the first read: the footer's pixels are taken from it
    std::vector<uint64_t> previousStrips;  // strip hashes of the last read
    std::vector<uint64_t> currentStrips;
    std::vector<uint8_t> fixedStrips;    // 1: a strip that does not move with the content
    std::vector<uint64_t> previous;      // row hashes of the last read over the moving strips
    std::vector<uint64_t> current;
    int32_t header = -1;  // fixed rows at the top, known once a step moved; -1 before
    int32_t footer = -1;
    int64_t viewOffset = 0;      // body row that the last read's row 0 stands for
    int32_t movePerNotch = 0;    // learnt from the steps so far; 0 while unknown
    bool moveGuessed = false;    // movePerNotch was chosen among several exact moves: the next step confirms it
    int32_t scrollMove = 0;      // rows moved over scrollUnits of the scroll bar, for the expected move
    int32_t scrollUnits = 0;
    std::optional<int32_t> scrollPos;
    int32_t confirmedRows = 0;   // body rows that a read showed inside its overlap (or the first read)
    int32_t trustRows = 0;       // body rows at the end added on trust over a blank stretch
};

// Starts a picture from the first read of the area. Throws on a bad size or
// when the pixel budget is full.
void StartStitch(StitchState& state, const FrameView& first, std::optional<int32_t> scrollPos);

// Matches a new read of the same area against the last one and appends what
// came into view. A move is accepted only when the overlap agrees except for
// at most 2 % of its rows. Rows of the picture change only while provisional.
// A read with no notch sent before it (notches 0) at the same place confirms
// the provisional rows: the capture takes one before it hands the picture on.
StitchStep StitchFrame(StitchState& state, const FrameView& frame, const StitchHint& hint);

// Rows the finished picture has: the confirmed body plus the footer; rows
// added on trust over a blank stretch that no content followed are left out.
int32_t StitchedHeight(const StitchState& state);

// The finished picture as an image (header, content, footer).
ImagePtr ComposeStitched(const StitchState& state);

}  // namespace fw
