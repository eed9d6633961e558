#include "editor/annotation_document.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "editor/annotation_rendering.h"

namespace fw {
namespace {

[[noreturn]] void MetadataBudgetExceeded() { throw std::runtime_error("annotation metadata budget"); }

bool InEffect(const AnnotationDocument& document, uint32_t mark) {
    return mark != 0 && FindMark(MarksInEffect(document), mark) != nullptr;
}

// A picture only the document holds, and not the base, can take a render in
// its own pixels: on a large picture a fresh one may not fit in the budget
// beside the base, the shown picture and the drawing surface.
bool OwnsCurrent(const AnnotationDocument& document) {
    return document.current != document.base && document.current.use_count() == 1;
}

// A new picture of source with marks. Fresh memory costs more to touch
// than the drawing itself, so the spare picture is drawn into when nothing
// else holds it; and when the budget is short, the spare goes first.
ImagePtr RenderNewPicture(AnnotationDocument& document, const Image& source, const std::vector<PlacedMark>& marks) {
    ImagePtr& spare = document.spare;
    if (spare && spare.use_count() == 1 && spare->width == source.width && spare->height == source.height) {
        RenderMarksInto(source, marks, *spare);
        return std::move(spare);
    }
    try {
        return RenderMarks(source, marks);
    } catch (const std::bad_alloc&) {
        if (!spare) throw;
    }
    spare.reset();
    return RenderMarks(source, marks);
}

// Keeps a picture the document no longer shows for the next new one.
void KeepAsSpare(AnnotationDocument& document, ImagePtr&& picture) {
    if (picture && picture.use_count() == 1 && picture != document.base) document.spare = std::move(picture);
}

ImagePtr CopiedPart(const Image& image, const RECT& box) {
    ImagePtr part = CreateImage(box.right - box.left, box.bottom - box.top);
    for (LONG y = box.top; y < box.bottom; ++y) {
        std::memcpy(part->Row(y - box.top), image.Row(y) + size_t(box.left) * 4, part->Stride());
    }
    return part;
}

// The picture becomes box of itself in its own memory: rows only move
// towards its start, so each is moved before anything overwrites it.
void CutInPlace(Image& image, const RECT& box) {
    const int32_t width = box.right - box.left;
    const int32_t height = box.bottom - box.top;
    const size_t rowBytes = size_t(width) * 4;
    for (int32_t y = 0; y < height; ++y) {
        std::memmove(image.pixels.data() + size_t(y) * rowBytes, image.Row(box.top + y) + size_t(box.left) * 4, rowBytes);
    }
    image.pixels.resize(rowBytes * size_t(height));
    image.width = width;
    image.height = height;
}

// The picture the marks of the first n entries of history are drawn on: the
// base, or the part of it their crops keep (made once and kept).
ImagePtr SourcePicture(AnnotationDocument& document, const std::vector<HistoryEntry>& history, size_t n) {
    RECT crop;
    if (!ResolveCrop(history, n, &crop)) {
        document.cropped.reset();
        return document.base;
    }
    if (document.cropped && EqualRect(&crop, &document.croppedRect)) return document.cropped;
    document.cropped.reset();  // its room first, when the budget is short
    ImagePtr part = CopiedPart(*document.base, crop);
    document.cropped = part;
    document.croppedRect = crop;
    return part;
}

bool SameSize(const Image& a, const Image& b) { return a.width == b.width && a.height == b.height; }

// Shows the picture the first n entries of history make; nothing changes
// when rendering fails.
void ShowMarks(AnnotationDocument& document, const std::vector<HistoryEntry>& history, size_t n) {
    const std::vector<PlacedMark> marks = ResolveHistory(history, n);
    ImagePtr source = SourcePicture(document, history, n);
    if (marks.empty()) {
        // Nothing to draw: the base (or its kept part) itself, no render at all.
        ImagePtr previous = std::exchange(document.current, source);
        KeepAsSpare(document, std::move(previous));
    } else if (OwnsCurrent(document) && SameSize(*document.current, *source)) {
        RenderMarksInto(*source, marks, *document.current);
    } else {
        document.current = RenderNewPicture(document, *source, marks);
    }
    ++document.revision;
}

void ShowActive(AnnotationDocument& document, uint32_t n) {
    if (n == document.activeCount) return;
    ShowMarks(document, document.annotations, n);
    document.activeCount = n;
}

// The history up to the active end with entry appended (or, with
// replaceLast, put in place of the last active entry), within the budgets.
std::vector<HistoryEntry> ExtendedHistory(const AnnotationDocument& document, const HistoryEntry& entry,
                                          bool replaceLast = false) {
    if (entry.text.size() > kMaxAnnotationText) MetadataBudgetExceeded();
    std::vector<HistoryEntry> list(document.annotations.begin(), document.annotations.begin() + document.activeCount);
    if (replaceLast && !list.empty()) list.pop_back();
    list.push_back(entry);
    uint64_t metadata = 0;
    for (const HistoryEntry& e : list) metadata += HistoryEntryMetadataBytes(e);
    if (metadata > kAnnotationMetadataBudget) MetadataBudgetExceeded();
    return list;
}

// Beyond the cap the oldest mark becomes part of the base for good, with
// every later entry about it (at its final place, or not at all when it was
// deleted), so the work of every later render stays bounded. The picture
// shown does not change: the oldest mark lies under all the others. A base
// made by an earlier merge belongs to the document alone and takes the
// mark in its own pixels; the capture itself is never drawn on.
//
// This runs after a commit has taken effect. Should drawing into the base
// fail, the entries stay in the history, which is still whole and correct,
// and the next commit tries again.
void MergeOldest(AnnotationDocument& document) {
    while (document.annotations.size() > kMaxAnnotations) {
        std::vector<HistoryEntry>& history = document.annotations;
        const HistoryEntry& oldest = history.front();
        if (oldest.kind == HistoryCrop) {
            // Everything before it is in the base already: its box is on the base.
            const RECT box = {oldest.x0, oldest.y0, oldest.x1, oldest.y1};
            try {
                document.base = CopiedPart(*document.base, box);
            } catch (...) {
                return;
            }
            document.cropped.reset();  // kept in the old base's pixels
            history.erase(history.begin());
            document.activeCount -= std::min<uint32_t>(1, document.activeCount);
            continue;
        }
        if (oldest.kind != HistoryAdd) {  // about a mark gone already
            history.erase(history.begin());
            continue;
        }
        const uint32_t id = oldest.mark;
        std::vector<HistoryEntry> own = {oldest};
        std::vector<HistoryEntry> rest;
        for (size_t i = 1; i < history.size(); ++i) {
            const bool about = history[i].kind != HistoryAdd && history[i].kind != HistoryCrop && history[i].mark == id;
            (about ? own : rest).push_back(history[i]);
            // The crops that follow move the mark on the picture they leave;
            // it is drawn on the base, so it is followed through them and put back.
            if (history[i].kind == HistoryCrop) own.push_back(history[i]);
        }
        std::vector<PlacedMark> merged = ResolveHistory(own, own.size());
        RECT crop;
        if (!merged.empty() && ResolveCrop(own, own.size(), &crop)) {
            merged.front().mark = MovedAnnotation(merged.front().mark, crop.left, crop.top);
        }
        try {
            if (!merged.empty()) {
                if (document.base.use_count() == 1) {
                    RenderMarksInto(*document.base, merged, *document.base);
                } else {
                    document.base = RenderNewPicture(document, *document.base, merged);
                }
            }
        } catch (...) {
            return;
        }
        if (!merged.empty() && merged.front().mark.tool == ToolStep) {
            document.mergedStepNumber = std::max(document.mergedStepNumber, merged.front().mark.number);
        }
        const size_t removed = history.size() - rest.size();
        history = std::move(rest);
        document.activeCount -= static_cast<uint32_t>(std::min<size_t>(removed, document.activeCount));
    }
}

// Commits a move, delete, change or crop: the picture is drawn again from the base.
void CommitChange(AnnotationDocument& document, const HistoryEntry& entry, bool replaceLast = false) {
    std::vector<HistoryEntry> list = ExtendedHistory(document, entry, replaceLast);
    ShowMarks(document, list, list.size());
    document.annotations = std::move(list);
    document.activeCount = static_cast<uint32_t>(document.annotations.size());
    MergeOldest(document);
}

}  // namespace

AnnotationDocument OpenDocument(const ImagePtr& image) {
    AnnotationDocument document;
    document.base = image;
    document.current = image;
    return document;
}

std::vector<PlacedMark> MarksInEffect(const AnnotationDocument& document) {
    return ResolveHistory(document.annotations, document.activeCount);
}

uint32_t AddAnnotation(AnnotationDocument& document, const Annotation& annotation) {
    if (!IsMarkTool(annotation.tool)) throw std::runtime_error("annotation tool");
    HistoryEntry entry(annotation);
    entry.kind = HistoryAdd;
    entry.mark = document.nextMarkId;
    if (entry.tool == ToolStep && entry.number == 0) entry.number = NextStepNumber(document);
    std::vector<HistoryEntry> list = ExtendedHistory(document, entry);

    // The shown picture already holds every mark in effect, all under the
    // new one, so drawing only the new one onto it gives the pixels of
    // drawing them all onto the base, at a fraction of the work.
    const std::vector<PlacedMark> added = {{entry.mark, static_cast<const Annotation&>(entry)}};
    if (OwnsCurrent(document)) {
        RenderMarksInto(*document.current, added, *document.current);
    } else {
        document.current = RenderNewPicture(document, *document.current, added);
    }
    ++document.revision;

    document.annotations = std::move(list);
    document.activeCount = static_cast<uint32_t>(document.annotations.size());
    ++document.nextMarkId;
    MergeOldest(document);
    return entry.mark;
}

void MoveMark(AnnotationDocument& document, uint32_t mark, int32_t dx, int32_t dy, bool join) {
    if (!InEffect(document, mark)) throw std::runtime_error("annotation mark");
    if (dx == 0 && dy == 0) return;
    HistoryEntry entry;
    entry.kind = HistoryMove;
    entry.mark = mark;
    entry.dx = dx;
    entry.dy = dy;
    const HistoryEntry* last = document.activeCount ? &document.annotations[document.activeCount - 1] : nullptr;
    const bool joined = join && last && last->kind == HistoryMove && last->mark == mark;
    if (joined) {
        entry.dx += last->dx;
        entry.dy += last->dy;
    }
    CommitChange(document, entry, joined);
}

void ChangeMark(AnnotationDocument& document, uint32_t mark, const Annotation& changed) {
    const std::vector<PlacedMark> marks = MarksInEffect(document);
    const PlacedMark* placed = mark ? FindMark(marks, mark) : nullptr;
    if (!placed) throw std::runtime_error("annotation mark");
    if (changed.tool != placed->mark.tool) throw std::runtime_error("annotation tool");
    HistoryEntry entry(changed);
    entry.number = placed->mark.number;  // a step keeps its number
    if (SameAnnotation(placed->mark, entry)) return;
    entry.kind = HistoryChange;
    entry.mark = mark;
    CommitChange(document, entry);
}

namespace {

// Whether the part of the shown picture is what drawing the marks on the
// part of the base gives. A mark wholly inside or outside the box draws the
// same pixels either way. Of the marks the box's edge cuts through, those
// drawn on the bytes by our own code (solid boxes, lines, pen and
// highlighter strokes) do too; GDI's curves, text and polygons may round
// differently when moved to other coordinates, and the mosaic and the blur
// read the pixels of their box, which the edge cuts down.
bool PartKeepsTheMarksPixels(const std::vector<PlacedMark>& marks, const RECT& box) {
    for (const PlacedMark& placed : marks) {
        const int32_t tool = placed.mark.tool;
        if (tool == ToolSolid || tool == ToolLine || tool == ToolPen || tool == ToolHighlighter) continue;
        const RECT own = AnnotationBounds(placed.mark);
        RECT common;
        if (own.left >= own.right || own.top >= own.bottom || !IntersectRect(&common, &own, &box)) continue;
        if (!EqualRect(&common, &own)) return false;
    }
    return true;
}

}  // namespace

void CropPicture(AnnotationDocument& document, RECT box) {
    const Image& picture = *document.current;
    box = {std::max<LONG>(box.left, 0), std::max<LONG>(box.top, 0), std::min<LONG>(box.right, picture.width),
           std::min<LONG>(box.bottom, picture.height)};
    if (box.left >= box.right || box.top >= box.bottom) throw std::runtime_error("annotation crop");
    if (box.left == 0 && box.top == 0 && box.right == picture.width && box.bottom == picture.height) return;
    HistoryEntry entry;
    entry.kind = HistoryCrop;
    entry.x0 = box.left;
    entry.y0 = box.top;
    entry.x1 = box.right;
    entry.y1 = box.bottom;
    std::vector<HistoryEntry> list = ExtendedHistory(document, entry);
    // The shown picture, when the document alone holds it, lends its memory
    // to the part: fresh memory costs more than the work itself.
    const bool own = OwnsCurrent(document);
    if (PartKeepsTheMarksPixels(MarksInEffect(document), box)) {
        // The part of what is shown is the picture: a copy, not a render of every mark.
        if (own) {
            CutInPlace(*document.current, box);
        } else {
            document.current = CopiedPart(*document.current, box);
        }
    } else {
        RECT kept;
        ResolveCrop(list, list.size(), &kept);
        ImagePtr part = own ? document.current : std::make_shared<Image>();
        RenderMarksOnPartInto(*document.base, kept, ResolveHistory(list, list.size()), *part);
        document.current = std::move(part);
    }
    ++document.revision;
    document.annotations = std::move(list);
    document.activeCount = static_cast<uint32_t>(document.annotations.size());
    MergeOldest(document);
}

bool SameAnnotation(const Annotation& a, const Annotation& b) {
    auto samePoints = [](const std::vector<POINT>& p, const std::vector<POINT>& q) {
        return std::equal(p.begin(), p.end(), q.begin(), q.end(),
                          [](const POINT& u, const POINT& v) { return u.x == v.x && u.y == v.y; });
    };
    return a.tool == b.tool && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.color == b.color &&
           a.width == b.width && a.fontSize == b.fontSize && a.text == b.text && a.number == b.number &&
           samePoints(a.points, b.points);
}

void DeleteMark(AnnotationDocument& document, uint32_t mark) {
    if (!InEffect(document, mark)) throw std::runtime_error("annotation mark");
    HistoryEntry entry;
    entry.kind = HistoryDelete;
    entry.mark = mark;
    CommitChange(document, entry);
}

void Undo(AnnotationDocument& document) {
    ShowActive(document, document.activeCount > 0 ? document.activeCount - 1 : 0);
}

void Redo(AnnotationDocument& document) {
    const uint32_t length = static_cast<uint32_t>(document.annotations.size());
    ShowActive(document, document.activeCount < length ? document.activeCount + 1 : length);
}

bool IsModified(const AnnotationDocument& document, const ImagePtr& capture) {
    return document.activeCount > 0 || document.base != capture;
}

int32_t NextStepNumber(const AnnotationDocument& document) {
    int32_t highest = document.mergedStepNumber;
    for (const PlacedMark& placed : MarksInEffect(document)) {
        if (placed.mark.tool == ToolStep) highest = std::max(highest, placed.mark.number);
    }
    return highest + 1;
}

ImagePtr RenderWithoutMark(AnnotationDocument& document, uint32_t mark) {
    std::vector<PlacedMark> marks = MarksInEffect(document);
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](const PlacedMark& p) { return p.id == mark; }),
                marks.end());
    ImagePtr source = SourcePicture(document, document.annotations, document.activeCount);
    if (marks.empty()) return source;
    // Kept as the spare, so that the next move's press draws into it again.
    ImagePtr picture = RenderNewPicture(document, *source, marks);
    document.spare = picture;
    return picture;
}

}  // namespace fw
