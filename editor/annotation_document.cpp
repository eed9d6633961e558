#include "editor/annotation_document.h"

#include <stdexcept>
#include <utility>

#include "editor/annotation_rendering.h"

namespace fw {
namespace {

[[noreturn]] void MetadataBudgetExceeded() { throw std::runtime_error("annotation metadata budget"); }

// Moves the picture to n active annotations; nothing changes when rendering fails.
void ShowActive(AnnotationDocument& document, uint32_t n) {
    if (n == document.activeCount) return;
    ImagePtr rendered = RenderAnnotations(*document.base, document.annotations, n);
    document.current = std::move(rendered);
    document.activeCount = n;
}

}  // namespace

AnnotationDocument OpenDocument(const ImagePtr& image) {
    AnnotationDocument document;
    document.base = image;
    document.current = image;
    return document;
}

void AddAnnotation(AnnotationDocument& document, const Annotation& annotation) {
    if (annotation.text.size() > kMaxAnnotationText) MetadataBudgetExceeded();

    std::vector<Annotation> list(document.annotations.begin(), document.annotations.begin() + document.activeCount);
    list.push_back(annotation);
    uint64_t metadata = 0;
    for (const Annotation& a : list) metadata += AnnotationMetadataBytes(a);
    if (metadata > kAnnotationMetadataBudget) MetadataBudgetExceeded();

    // The shown picture already holds every kept annotation before the new
    // one, so drawing only the new one onto it gives the pixels of drawing
    // the whole list onto the base, at a fraction of the work.
    ImagePtr current = RenderAnnotations(*document.current, {annotation}, 1);

    // Beyond the cap the oldest annotation becomes part of the base for
    // good, so the work of every later render stays bounded. A base made by
    // an earlier merge belongs to the document alone and takes the mark in
    // its own pixels; the capture itself is never drawn on. This comes last:
    // once the base has changed nothing may fail.
    if (list.size() > kMaxAnnotations) {
        const std::vector<Annotation> oldest = {list.front()};
        if (document.base.use_count() == 1) {
            RenderAnnotationsInPlace(*document.base, oldest, 1);
        } else {
            document.base = RenderAnnotations(*document.base, oldest, 1);
        }
        list.erase(list.begin());
    }

    document.annotations = std::move(list);
    document.activeCount = static_cast<uint32_t>(document.annotations.size());
    document.current = std::move(current);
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

}  // namespace fw
