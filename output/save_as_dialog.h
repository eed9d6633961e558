#pragma once
// The system save dialog for the current result: PNG names only, a question
// before replacing a file, and every outcome reported in the review window.
#include <windows.h>

#include <string>

namespace fw {

struct App;

void ShowSaveAsDialog(App& app);

// The save dialog alone, owned by owner, with the question before replacing
// a file: the path to save to when the answer is Chosen.
enum class SaveAsAnswer { Chosen, Cancelled, Failed, NotPng, KeptExisting };
struct SaveAsChoice {
    SaveAsAnswer answer = SaveAsAnswer::Cancelled;
    std::wstring path;
    bool replace = false;  // the user agreed to replace the existing file
};
SaveAsChoice AskSaveAsPath(App& app, HWND owner);
// The review window's words for an answer that saves nothing.
const wchar_t* SaveAsStatus(SaveAsAnswer answer);

// At least ".png" long and ending in it, in any case.
bool IsPngFileName(const std::wstring& path);
// The name the dialog proposes: the pattern's, or "Fernwick.png" when the
// pattern cannot be expanded.
std::wstring ProposedSaveAsName(const App& app);

}  // namespace fw
