#pragma once
// The save folder's field in the settings window: where 浏览… starts, and
// creating a folder that does not exist yet instead of refusing it.
#include <windows.h>
#include <shlobj.h>

#include <string>

namespace fw {

extern const wchar_t* const kCreateFolderQuestion;

// The folder the browse dialog opens at: the field's text when it names an
// existing folder, else the program's folder.
std::wstring BrowseStartFolder(const std::wstring& field);

// Points a folder browser (BROWSEINFOW::lpfn) at the folder whose text is
// in lpData once it is up.
int CALLBACK BrowseStartCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM lpData);

// Whether the text is a usable folder path that names nothing on disk yet.
bool FolderIsMissing(const std::wstring& folder);

// Creates the folder with every missing parent; false with the system's
// error code kept for GetLastError when it cannot.
bool CreateFolderWithParents(const std::wstring& folder);

// Before the settings are checked: a missing folder is offered for
// creation. True when the save may go on (the folder exists or was made);
// false after No (the field is selected) or a failed creation (reported).
bool OfferMissingFolder(HWND window, int fieldId, const std::wstring& folder);

}  // namespace fw
