/*
 * Replays the history from its start to find what its first n entries leave. ResolveHistory gives
 * the marks at their places on the picture as cropped so far, and ResolveCrop gives that picture's
 * box in the base's pixels, so a renderer needs both for the same n. Nothing is kept between
 * calls: undo and redo are simply a replay with another n.
 */
#include "editor/annotation_history.h"

#include <algorithm>

namespace fw {

// Moves, deletes and crops use no text or points of their own, so they are charged the fixed cost
// alone.
uint64_t HistoryEntryMetadataBytes(const HistoryEntry& entry) {
    return entry.kind == HistoryAdd || entry.kind == HistoryChange ? AnnotationMetadataBytes(entry)
                                                                   : kAnnotationFixedCost;
}

Annotation MovedAnnotation(const Annotation& a, int32_t dx, int32_t dy) {
    Annotation moved = a;
    moved.x0 += dx;
    moved.y0 += dy;
    moved.x1 += dx;
    moved.y1 += dy;
    for (POINT& p : moved.points) {
        p.x += dx;
        p.y += dy;
    }
    return moved;
}

std::vector<PlacedMark> ResolveHistory(const std::vector<HistoryEntry>& history, size_t n) {
    n = std::min(n, history.size());
    // marks and offsets run in parallel: index k means the same mark in both, so they are pushed
    // and erased together.
    std::vector<PlacedMark> marks;
    // Moves are summed first and applied once, so that a long stroke is not
    // copied for every step it was moved.
    std::vector<POINT> offsets;
    // Gives marks.size() when the id is not there.
    auto find = [&](uint32_t id) {
        for (size_t i = marks.size(); i-- > 0;) {
            if (marks[i].id == id) return i;
        }
        return marks.size();
    };
    for (size_t i = 0; i < n; ++i) {
        const HistoryEntry& entry = history[i];
        if (entry.kind == HistoryAdd) {
            marks.push_back({entry.mark, static_cast<const Annotation&>(entry)});
            offsets.push_back({0, 0});
            continue;
        }
        if (entry.kind == HistoryCrop) {
            // Every mark stays where it was on the picture: the picture's
            // corner moves under them.
            for (POINT& offset : offsets) {
                // A mark at x 50 moved by 5 and then cropped at x0 = 20 has the offset 5 - 20 =
                // -15 and ends at 35.
                offset.x -= entry.x0;
                offset.y -= entry.y0;
            }
            continue;
        }
        const size_t k = find(entry.mark);
        if (k == marks.size()) continue;  // about a mark no longer here
        if (entry.kind == HistoryMove) {
            offsets[k].x += entry.dx;
            offsets[k].y += entry.dy;
        } else if (entry.kind == HistoryChange) {
            // The change was made on the picture as it stood: its place counts from there.
            marks[k].mark = static_cast<const Annotation&>(entry);
            // Moves and crops before the change are already in its coordinates; keeping their sum
            // would apply them twice.
            offsets[k] = {0, 0};
        } else {
            marks.erase(marks.begin() + static_cast<ptrdiff_t>(k));
            offsets.erase(offsets.begin() + static_cast<ptrdiff_t>(k));
        }
    }
    for (size_t k = 0; k < marks.size(); ++k) {
        if (offsets[k].x != 0 || offsets[k].y != 0) {
            marks[k].mark = MovedAnnotation(marks[k].mark, offsets[k].x, offsets[k].y);
        }
    }
    return marks;
}

// Each crop's box counts from the corner the crop before it left. Boxes 10, 10 – 110, 110 and then
// 5, 0 – 50, 40 give 15, 10 – 60, 50 on the base. Without a crop, *crop is left untouched.
bool ResolveCrop(const std::vector<HistoryEntry>& history, size_t n, RECT* crop) {
    n = std::min(n, history.size());
    bool cropped = false;
    RECT box = {};
    for (size_t i = 0; i < n; ++i) {
        const HistoryEntry& entry = history[i];
        if (entry.kind != HistoryCrop) continue;
        const LONG left = cropped ? box.left : 0;
        const LONG top = cropped ? box.top : 0;
        box = {left + entry.x0, top + entry.y0, left + entry.x1, top + entry.y1};
        cropped = true;
    }
    if (cropped && crop) *crop = box;
    return cropped;
}

const PlacedMark* FindMark(const std::vector<PlacedMark>& marks, uint32_t id) {
    for (const PlacedMark& placed : marks) {
        if (placed.id == id) return &placed;
    }
    return nullptr;
}

}  // namespace fw
