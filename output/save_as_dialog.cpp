/*
 * Asks the user for a PNG path and hands an accepted one to the background save. ShowSaveAsDialog
 * brings up the review window first, because that window owns the dialog and shows the status when
 * no path is accepted. AskSaveAsPath folds the dialog's result, the extension check and the
 * overwrite question into one SaveAsChoice and starts no save itself. Both modal boxes run inside
 * a ModalDialogScope.
 */
#include "output/save_as_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/message_boxes.h"
#include "app/modal_dialog_scope.h"
#include "config/file_name_pattern.h"
#include "output/path_utils.h"
#include "output/review_window.h"
#include "output/save_job.h"

namespace fw {
namespace {

constexpr size_t kFileBufferChars = 32768;

}  // namespace

bool IsPngFileName(const std::wstring& path) {
    return path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".png") == 0;
}

std::wstring ProposedSaveAsName(const App& app) {
    try {
        return ExpandPattern(app.taskConfig.Pattern, ResultPatternValues(app));
    } catch (...) {
        return L"Fernwick.png";
    }
}

SaveAsChoice AskSaveAsPath(App& app, HWND owner) {
    std::vector<wchar_t> file(kFileBufferChars, L'\0');
    const std::wstring proposed = ProposedSaveAsName(app);
    // Copies at most 32767 characters, so the zero-filled buffer keeps its terminator however long
    // the proposed name is.
    std::copy_n(proposed.begin(), std::min(proposed.size(), kFileBufferChars - 1), file.begin());
    static constexpr wchar_t kFilter[] = L"PNG 图片 (*.png)\0*.png\0";
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(kFileBufferChars);
    dialog.lpstrInitialDir = app.taskConfig.Folder.c_str();
    // OFN_OVERWRITEPROMPT is left out because the overwrite question is asked further down, after
    // the extension check; adding it would ask twice.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    dialog.lpstrDefExt = L"png";
    static_assert(sizeof(void*) != 4 || sizeof(OPENFILENAMEW) == 88, "32-bit OPENFILENAMEW is 88 bytes");
    static_assert((OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY) == 0x8080C);

    BOOL chosen = FALSE;
    {
        ModalDialogScope open(app);
        chosen = GetSaveFileNameW(&dialog);
    }
    SaveAsChoice choice;
    if (!chosen) {
        // GetSaveFileNameW returns FALSE both for a cancel and for an error; a zero extended error
        // marks the cancel.
        choice.answer = CommDlgExtendedError() != 0 ? SaveAsAnswer::Failed : SaveAsAnswer::Cancelled;
        return choice;
    }
    choice.path = file.data();
    if (!IsPngFileName(choice.path)) {
        choice.answer = SaveAsAnswer::NotPng;
        return choice;
    }
    // Unreadable attributes are taken to mean that no file is there, so replace stays false and
    // the save is not licensed to overwrite.
    if (GetFileAttributesW(ExtendedLengthPath(choice.path).c_str()) == INVALID_FILE_ATTRIBUTES) {
        choice.answer = SaveAsAnswer::Chosen;
        return choice;
    }
    int answer = IDNO;
    {
        ModalDialogScope open(app);
        const std::wstring question = L"文件已经存在，确认替换？\r\n\r\n" + choice.path;
        answer = MessageBoxW(owner, question.c_str(), L"Fernwick · 确认覆盖", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    }
    // The path stays filled in on a refusal too, so callers must go by answer and not by a
    // non-empty path.
    choice.answer = answer == IDYES ? SaveAsAnswer::Chosen : SaveAsAnswer::KeptExisting;
    choice.replace = answer == IDYES;
    return choice;
}

const wchar_t* SaveAsStatus(SaveAsAnswer answer) {
    switch (answer) {
        case SaveAsAnswer::Failed: return L"保存对话框无法打开。请重试或复制图片。";
        case SaveAsAnswer::Cancelled: return L"已取消选路径；当前结果仍保留，可另存为、复制或关闭。";
        case SaveAsAnswer::NotPng: return L"只支持 PNG，请使用 .png 扩展名后重新选择。";
        case SaveAsAnswer::KeptExisting: return L"已取消覆盖；原文件和当前结果均保留。";
        case SaveAsAnswer::Chosen: break;
    }
    return L"";
}

void ShowSaveAsDialog(App& app) {
    if (!app.resultImage || SaveRunning(app) || app.saveDialogOpen) return;
    if (app.savedInTask) {
        ShowInfo(L"图片已保存。可重试剪贴板操作，或关闭此结果。");
        return;
    }
    ShowReviewWindow(app);
    const SaveAsChoice choice = AskSaveAsPath(app, app.review);
    if (choice.answer == SaveAsAnswer::Chosen) {
        // No automatic numbering here: the user picked this exact name.
        StartSave(app, choice.path, false, choice.replace);
    } else {
        SetReviewStatus(app, SaveAsStatus(choice.answer));
    }
}

}  // namespace fw
