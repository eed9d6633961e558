#pragma once

namespace fw {

struct App;

enum OverlayCommand : int {
    OverlayConfirm = 1020,
    OverlaySaveAs = 1021,
    OverlayCopy = 1022,
    OverlayCancel = 1023,
    OverlayFixed = 1024,
    OverlayReselect = 1025,
    OverlayCoordinates = 1026,
    OverlayAnnotate = 1033,
    OverlayPin = 1034,
    OverlayScroll = 1037,  // a scrolling capture of the selection
    OverlayRecord = 1038,  // a GIF recording of the selection
};

// Turns the task's selection into its outcome: a result image handed to the
// output the command or the save mode asks for.
void FinishSelection(App& app, int command);

}  // namespace fw
