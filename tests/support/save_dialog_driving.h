#pragma once
// The system save dialog and the replace question of a running program,
// answered from outside.
#include <windows.h>

#include <string>

namespace fwtest {

// The program's save dialog once it shows its proposed file name.
HWND WaitForSaveDialog(DWORD pid, int timeoutMs = 10000);
std::wstring FileNameIn(HWND dialog);
// Puts name into the file-name box and confirms with a real Enter.
void ChooseFileName(HWND dialog, const std::wstring& name);
void CancelDialog(HWND dialog);
// Answers the program's message box titled title with IDYES or IDNO; false
// when no such box appears.
bool AnswerMessageBox(DWORD pid, const wchar_t* title, int answer);

}  // namespace fwtest
