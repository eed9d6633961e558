#pragma once
// The steps of the editor's history and the marks they leave. Marks keep
// their place in the stack when they move; ids tell them apart, because
// positions in the history shift when the oldest entries are merged away.
#include <cstdint>
#include <vector>

#include "editor/annotation.h"

namespace fw {

enum HistoryKind : int32_t {
    HistoryAdd = 0,     // the entry's own annotation becomes mark `mark`
    HistoryMove = 1,    // mark `mark` moves by dx, dy
    HistoryDelete = 2,  // mark `mark` is taken away
    HistoryChange = 3,  // mark `mark` becomes the entry's own annotation (its shape, style or text)
    // The picture becomes the box x0, y0 – x1, y1 of itself (right and
    // bottom exclusive); the marks keep their places on what is left.
    HistoryCrop = 4,
};

// One step of the history. Adding a mark is the common case, so an
// Annotation converts to the entry that adds it.
struct HistoryEntry : Annotation {
    HistoryKind kind = HistoryAdd;
    uint32_t mark = 0;  // the id of the mark the entry is about
    int32_t dx = 0;
    int32_t dy = 0;

    HistoryEntry() = default;
    HistoryEntry(const Annotation& added) : Annotation(added) {}
};

// What one entry costs of the metadata budget.
uint64_t HistoryEntryMetadataBytes(const HistoryEntry& entry);

// A mark as it stands: its id and the annotation at its present place.
struct PlacedMark {
    uint32_t id = 0;
    Annotation mark;
};

// The marks the first n entries of history leave, bottom of the stack first.
std::vector<PlacedMark> ResolveHistory(const std::vector<HistoryEntry>& history, size_t n);

// Where the first n entries' crops leave the picture, in the base's pixels;
// false when they leave it whole.
bool ResolveCrop(const std::vector<HistoryEntry>& history, size_t n, RECT* crop);

// The mark with that id among marks, or null.
const PlacedMark* FindMark(const std::vector<PlacedMark>& marks, uint32_t id);

// The annotation moved by dx, dy: every point it has, stroke points too.
Annotation MovedAnnotation(const Annotation& a, int32_t dx, int32_t dy);

}  // namespace fw
