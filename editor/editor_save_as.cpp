#include "editor/editor_save_as.h"

#include "app/app.h"
#include "app/capture_task.h"
#include "app/message_boxes.h"
#include "editor/editor_window.h"
#include "output/review_window.h"
#include "output/save_as_dialog.h"
#include "output/save_job.h"

namespace fw {

void EditorSaveAs(App& app) {
    const HWND window = app.editor.window;
    if (!window || !app.editor.document || SaveRunning(app) || app.saveDialogOpen) return;
    const SaveAsChoice choice = AskSaveAsPath(app, window);
    // The dialog pumps messages: the task may have ended meanwhile.
    if (app.editor.window != window || !app.editor.document) return;
    switch (choice.answer) {
        case SaveAsAnswer::Chosen: break;
        case SaveAsAnswer::Failed:
        case SaveAsAnswer::NotPng: ShowInfo(SaveAsStatus(choice.answer), window); return;
        // The user said no: back to the editor with nothing lost.
        case SaveAsAnswer::Cancelled:
        case SaveAsAnswer::KeptExisting: return;
    }
    OutputEditorResult(app);
    ShowReviewWindow(app);
    StartSave(app, choice.path, false, choice.replace);
}

}  // namespace fw
