#pragma once
// What the review window shows, decided from plain facts about the task.
#include <windows.h>

namespace fw {

enum ReviewControlId : int {
    ReviewStatusId = 200,
    ReviewSaveId = 1020,
    ReviewSaveAsId = 1021,
    ReviewCopyId = 1022,
    ReviewCloseId = 1023,
    ReviewRetryCopyId = 1027,
    ReviewWithdrawExitId = 1032,
};

struct ReviewFacts {
    bool countdown = false;  // the task is still Requested: nothing to output yet
    bool saving = false;
    bool savedInTask = false;
    bool clipboardPending = false;
    bool exitRequested = false;
};

struct ReviewControlStates {
    bool save = false;
    bool saveAs = false;
    bool copy = false;
    bool retryCopy = false;
    bool close = false;
    bool withdrawExitVisible = false;
};

ReviewControlStates ComputeReviewControls(const ReviewFacts& facts);

// The picture's place inside the preview area: as large as fits (small images
// are enlarged), aspect kept, centred.
RECT PreviewDestination(const RECT& area, int imageWidth, int imageHeight);

}  // namespace fw
