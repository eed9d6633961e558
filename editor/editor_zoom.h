#pragma once
// The editor's zoom and pan: Ctrl+wheel and Ctrl+= / Ctrl+− / Ctrl+0 /
// Ctrl+1 zoom, the wheel (with Shift sideways) and a drag with the middle
// button (or the left one with Space held) and the scroll bars scroll a
// picture larger than its area, and a label shows the zoom.
#include <windows.h>

namespace fw {

struct App;

// The client area the picture is shown in.
RECT EditorPictureArea(const App& app, HWND window);
// The shown picture's rectangle at the present view.
RECT EditorShownRect(const App& app, HWND window);

// Zooms to a level of kZoomLevels (or kZoomFit, kZoomOpening) keeping the
// picture pixel under anchor (a client point) where it is.
void ZoomEditorTo(App& app, HWND window, int zoom, POINT anchor);
// One level in (step 1) or out (−1) around the centre of the area.
void StepEditorZoom(App& app, HWND window, int step);
// True when the message was the zoom's or the pan's.
bool HandleEditorViewMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Shows or hides the picture area's scroll bars and sets them to the view.
void UpdateEditorScrollBars(App& app, HWND window);
// Shows the present zoom in its label (and the scroll bars that go with it).
void ShowEditorZoom(App& app, HWND window);

}  // namespace fw
