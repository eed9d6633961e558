#pragma once
// The editor's document: a base picture, the list of annotations that can
// still be undone or redone, and the picture they make. Every change is
// all-or-nothing: a failure leaves picture and history exactly as they were.
#include <cstdint>
#include <vector>

#include "capture/image.h"
#include "editor/annotation.h"

namespace fw {

constexpr size_t kMaxAnnotations = 100;
constexpr size_t kMaxAnnotationText = 2097152;          // UTF-16 code units
constexpr uint64_t kAnnotationMetadataBudget = 4194304;  // bytes over the whole list

struct AnnotationDocument {
    ImagePtr base;     // the capture, or a picture the oldest annotations were merged into
    ImagePtr current;  // base with the first activeCount annotations drawn
    std::vector<Annotation> annotations;  // oldest first; the rest after activeCount are the redo tail
    uint32_t activeCount = 0;
};

// Shares the image; nothing is copied until the first annotation.
AnnotationDocument OpenDocument(const ImagePtr& image);
// Throws "annotation metadata budget", a pixel-budget or a drawing error.
void AddAnnotation(AnnotationDocument& document, const Annotation& annotation);
void Undo(AnnotationDocument& document);
void Redo(AnnotationDocument& document);
// Something would be lost by discarding: an active annotation, or one
// merged into the base for good.
bool IsModified(const AnnotationDocument& document, const ImagePtr& capture);

}  // namespace fw
