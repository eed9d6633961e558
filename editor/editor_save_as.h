#pragma once
// The editor's 另存为: the dialog is asked while the editor stays open, so
// that only a path actually chosen hands the annotated picture on and ends
// the editing; a cancelled or refused dialog leaves picture, marks and
// history as they were.
namespace fw {

struct App;

void EditorSaveAs(App& app);

}  // namespace fw
