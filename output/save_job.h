#pragma once
// Background PNG saves: at most one worker thread, which writes only its own
// job's outcome; the UI thread polls for its end.
#include <string>

#include "config/file_name_pattern.h"
#include "output/save_types.h"

namespace fw {

struct App;

struct SaveJob {
    SaveRequest request;
    SaveOutcome outcome;
};

// The outcome a job reports when its worker ends without producing one.
SaveJob MakeSaveJob(uint64_t sequence, const ImagePtr& image, const std::wstring& target, bool autoNumber,
                    bool replace);

// The file-name pattern's values for the current result: capture time, size, mode.
PatternValues ResultPatternValues(const App& app);

void StartSave(App& app, const std::wstring& target, bool autoNumber, bool replace);
void AutoSaveCurrentResult(App& app);
// The plain "save" of a result: where the task's save mode sends it (copy
// only, the save-as dialog, or the automatic save).
void OutputBySaveMode(App& app);
// TIMER_SAVE_POLL: once the worker has ended, report its outcome.
void OnSavePollTimer(App& app);
// The worker's body, also run synchronously by tests.
void RunSaveJob(SaveJob& job);

}  // namespace fw
