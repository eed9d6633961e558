#pragma once
// The system save dialog for the current result: PNG names only, a question
// before replacing a file, and every outcome reported in the review window.
#include <string>

namespace fw {

struct App;

void ShowSaveAsDialog(App& app);

// At least ".png" long and ending in it, in any case.
bool IsPngFileName(const std::wstring& path);
// The name the dialog proposes: the pattern's, or "Fernwick.png" when the
// pattern cannot be expanded.
std::wstring ProposedSaveAsName(const App& app);

}  // namespace fw
