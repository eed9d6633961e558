#pragma once
// What App keeps of the annotation editor while it is open.
#include <windows.h>

#include <array>
#include <memory>

#include "editor/annotation.h"
#include "editor/annotation_document.h"
#include "editor/editor_view.h"
#include "editor/mark_editing.h"
#include "editor/scaled_picture.h"
#include "editor/text_in_place.h"

namespace fw {

struct EditorState {
    HWND window = nullptr;  // null while no editor is open
    std::unique_ptr<AnnotationDocument> document;
    bool dragging = false;  // a drawing drag holds the mouse capture
    Annotation pending;     // the annotation being drawn, in picture pixels
    ScaledPicture view;     // the picture at its shown size
    EditorView viewport;    // zoom and scroll
    bool panning = false;   // a drag with the middle button scrolls; the editor holds the capture
    POINT panFrom = {};     // client point of the last pan step
    bool placingScrollBars = false;  // showing a bar resizes the window, which asks again

    // The select tool: the selected mark and a move in progress.
    uint32_t selected = 0;  // mark id, 0 for none
    bool moving = false;    // the selected mark follows the pointer; the editor holds the capture
    POINT moveFrom = {};    // picture pixel of the press
    POINT moveOffset = {};  // the offset so far, kept on the picture
    Annotation moveMark;    // the mark where it stood at the press
    ImagePtr withoutMoving; // the picture without the moving mark

    // The colour chooser's own colour, and the entry to go back to when the
    // colour dialog is cancelled.
    int colorIndex = 0;
    bool customColorChosen = false;
    COLORREF customColor = 0;
    std::array<COLORREF, 16> dialogColors = {};  // the dialog's row of kept colours
    bool colorDialogQueued = false;
    // The highlighter starts in yellow once, unless a colour was chosen before.
    bool colorChosen = false;
    bool highlighterChosen = false;

    // The button the mouse pressed: its click gives the keys back to the editor.
    HWND pressedButton = nullptr;

    TextInPlace textInPlace;  // text being typed on the picture
    // Handles, restyling, nudges and the crop box.
    MarkEditing editing;
};

}  // namespace fw
