#pragma once
// The editor's document: a base picture, the history that can still be
// undone or redone, and the picture it makes. Every change is
// all-or-nothing: a failure leaves picture and history exactly as they were.
//
// How the editor window uses it:
// - Drawing tools: fill an Annotation (for a step mark leave number 0:
//   AddAnnotation gives it NextStepNumber) and commit it with AddAnnotation.
//   Pen and highlighter strokes collect their points with AppendStrokePoint
//   (editor/mark_geometry.h); a line's end goes through SnapLineEnd while
//   Shift is held.
// - Selecting: HitTestMark (editor/mark_hit_test.h) over MarksInEffect gives
//   the id of the topmost mark under the pointer, 0 for none; the dashed
//   frame is AnnotationBounds (editor/annotation_rendering.h) of that mark.
// - Moving: at the press, RenderWithoutMark gives the picture to show under
//   the moving mark; each pointer move asks ClampMarkMove for the offset and
//   draws the mark that far off over that picture, within its
//   AnnotationBounds only (a moved highlighter or mosaic takes its pixels
//   from what lies under its new place, so its old pixels cannot be reused);
//   the release commits MoveMark with the clamped offset (nothing when it is
//   0, 0); Esc just drops the picture.
// - Delete commits DeleteMark; Undo and Redo step through the history.
// - The shown picture is always current. A change may redraw current in its
//   own pixels (keeping the pointer), so anything kept from it, like a
//   scaled copy, is made again whenever revision has changed.
#include <cstdint>
#include <vector>

#include "capture/image.h"
#include "editor/annotation.h"
#include "editor/annotation_history.h"

namespace fw {

constexpr size_t kMaxAnnotations = 100;  // history entries, not marks
constexpr size_t kMaxAnnotationText = 2097152;          // UTF-16 code units
constexpr uint64_t kAnnotationMetadataBudget = 4194304;  // bytes over the whole history

struct AnnotationDocument {
    ImagePtr base;     // the capture, or a picture the oldest entries were merged into
    ImagePtr current;  // base with the marks the first activeCount entries leave
    std::vector<HistoryEntry> annotations;  // the history, oldest first; after activeCount the redo tail
    uint32_t activeCount = 0;
    uint32_t nextMarkId = 1;
    int32_t mergedStepNumber = 0;  // the highest step number merged into the base
    uint64_t revision = 0;         // counts every change of current's pixels
    // A picture of the same size kept for reuse (the last one shown under a
    // moving mark, or one no longer shown); given up when the budget is short.
    ImagePtr spare;
    // The part of the base a crop keeps, made once for all the renders on it.
    ImagePtr cropped;
    RECT croppedRect = {};
};

// Shares the image; nothing is copied until the first annotation.
AnnotationDocument OpenDocument(const ImagePtr& image);

// The marks the active entries leave, bottom of the stack first.
std::vector<PlacedMark> MarksInEffect(const AnnotationDocument& document);

// Throws "annotation metadata budget", "annotation tool" (a tool that is not
// a mark's), a pixel-budget or a drawing error. Returns the new mark's id.
uint32_t AddAnnotation(AnnotationDocument& document, const Annotation& annotation);
// Throws "annotation mark" when the mark is not in effect (merged, deleted
// or never made), or the errors of AddAnnotation.
// With join, a move that follows a move of the same mark as the last entry
// becomes part of that entry (arrow-key nudges are undone together).
void MoveMark(AnnotationDocument& document, uint32_t mark, int32_t dx, int32_t dy, bool join = false);
void DeleteMark(AnnotationDocument& document, uint32_t mark);
// The mark becomes changed (its geometry, style or text, in the present
// picture's pixels; its tool stays). Nothing happens when it is the same.
// Throws as MoveMark, and "annotation tool" for a changed tool.
void ChangeMark(AnnotationDocument& document, uint32_t mark, const Annotation& changed);
// The picture becomes box of itself (cut at its edges; right and bottom
// exclusive); the marks in effect keep their places on it. Throws
// "annotation crop" for a box with nothing of the picture in it; a box
// of the whole picture changes nothing.
void CropPicture(AnnotationDocument& document, RECT box);
void Undo(AnnotationDocument& document);
void Redo(AnnotationDocument& document);
// Something would be lost by discarding: an active entry, or marks merged
// into the base for good.
bool IsModified(const AnnotationDocument& document, const ImagePtr& capture);

// 1 + the highest number of the step marks in effect or merged into the base.
int32_t NextStepNumber(const AnnotationDocument& document);

// Whether two annotations draw the same.
bool SameAnnotation(const Annotation& a, const Annotation& b);

// The base with every mark in effect but `mark`, for showing a mark on the
// move; history and current unchanged. The picture is the document's spare:
// let go of it when the move ends, so the next press can draw into it again.
ImagePtr RenderWithoutMark(AnnotationDocument& document, uint32_t mark);

}  // namespace fw
