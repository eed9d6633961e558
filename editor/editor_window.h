#pragma once
// The annotation editor: a resizable window showing the finished capture,
// with choosers for tool, colour, line width and font size and the output
// buttons; text is typed on the picture itself (editor/text_in_place.h).
// At most one exists; App::editor holds its state.
#include <windows.h>

#include "capture/image.h"

namespace fw {

struct App;

enum EditorControlId : int {
    EditorToolId = 400,
    EditorColorId = 401,
    EditorWidthId = 402,
    EditorFontSizeId = 403,
    EditorZoomId = 405,  // the label showing the zoom
    EditorUndoId = 410,
    EditorRedoId = 411,
    EditorSaveId = 412,
    EditorSaveAsId = 413,
    EditorCopyId = 414,
    EditorPinId = 415,
    EditorReselectId = 416,
    EditorCloseId = 417,
};

// The hint's place in design units: its two lines of keys fit at every DPI,
// above the picture.
constexpr int kEditorHintTop = 76;
constexpr int kEditorHintWidth = 880;
constexpr int kEditorHintHeight = 36;

constexpr const wchar_t* kEditorClass = L"FernwickEditor";
constexpr const wchar_t* kEditorTitle = L"Fernwick 标注 · Ctrl+Z 撤销 / Ctrl+Y 重做";

// Opens the editor on the task's result; when it cannot be built the result
// goes to the review window unannotated.
void OpenEditor(App& app, const ImagePtr& image);
// The tool the chooser holds (a kAnnotationTools value).
int ChosenEditorTool(HWND window);
// Repaints the client area without erasing it: the picture covers it all.
void RepaintEditor(HWND window);
// Gives the pointer back when the window held it for a drag that has ended.
void ReleaseEditorCapture(HWND window, bool held);
// Destroys the window and the document; nothing happens without an editor.
void CloseEditor(App& app);
// The annotated picture becomes the task's result and the editor goes.
void OutputEditorResult(App& app);
// Restores a minimised editor and brings it in front (a capture request is
// refused while it is open: the user must find what holds the task).
void BringEditorToFront(App& app);
// The buttons' commands, also run by the keys.
void EditorCommand(App& app, int id);
LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace fw
