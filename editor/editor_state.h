#pragma once
// What App keeps of the annotation editor while it is open.
#include <windows.h>

#include <memory>

#include "editor/annotation.h"
#include "editor/annotation_document.h"
#include "editor/scaled_picture.h"

namespace fw {

struct EditorState {
    HWND window = nullptr;  // null while no editor is open
    std::unique_ptr<AnnotationDocument> document;
    bool dragging = false;  // a drawing drag holds the mouse capture
    Annotation pending;     // the annotation being drawn, in picture pixels
    ScaledPicture view;     // the picture at its shown size
};

}  // namespace fw
