/*
 * Shows the captured image with a status text and output buttons, and turns clicks and keys into
 * calls on the task. The state lives in App: app.review is the window, created on first show and
 * reused until it is destroyed, and app.reviewStatus is its text. ShowReviewWindow and
 * SetReviewStatus both work out the buttons anew from App, so a caller changes the state first and
 * calls them afterwards. While a save runs, Esc and closing only withdraw a pending exit, and the
 * output commands do nothing.
 */
#include "output/review_window.h"

#include "app/app.h"
#include "app/capture_task.h"
#include "app/exit_handling.h"
#include "app/tray_icon.h"
#include "output/clipboard_action.h"
#include "output/review_layout.h"
#include "output/save_as_dialog.h"
#include "output/save_job.h"
#include "ui/controls.h"
#include "ui/image_painting.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

constexpr const wchar_t* kIdleStatus = L"当前截图已冻结，可保存、另存为或复制。";

// The preview area in design units.
constexpr RECT kPreviewArea = {18, 86, 568, 316};

void CreateReviewControls(App& app, HWND window) {
    struct Button {
        int id;
        const wchar_t* text;
        int x, y, width, height;
    };
    // The array order is the order of creation, which also sets the order in which Tab visits the
    // buttons.
    static constexpr Button kButtons[] = {
        {ReviewSaveId, L"保存", 18, 335, 90, 32},
        {ReviewSaveAsId, L"另存为…", 118, 335, 100, 32},
        {ReviewCopyId, L"复制图片", 228, 335, 100, 32},
        {ReviewRetryCopyId, L"重试复制", 338, 335, 100, 32},
        {ReviewCloseId, L"关闭/取消", 448, 335, 120, 32},
        {ReviewWithdrawExitId, L"撤回退出", 448, 374, 120, 28},
    };
    // A status may run to more lines than the space shows (an uncertain
    // network save names the error and the path to check): a read-only text
    // that scrolls keeps every line readable at every scale. "Edit" rather
    // than "EDIT": no sunken frame, it reads as a label.
    CreateControl(app, window, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL, ReviewStatusId, 18, 16, 550,
                  62);
    for (const Button& button : kButtons) {
        CreateControl(app, window, L"BUTTON", button.text, WS_TABSTOP, button.id, button.x, button.y, button.width,
                      button.height);
    }
}

void RefreshReviewControls(const App& app) {
    ReviewFacts facts;
    facts.countdown = app.taskState == TaskState::Requested;
    facts.saving = SaveRunning(app);
    facts.savedInTask = app.savedInTask;
    facts.clipboardPending = app.clipboard.Pending();
    facts.exitRequested = app.exitRequested;
    const ReviewControlStates states = ComputeReviewControls(facts);
    const std::pair<int, bool> enabled[] = {
        {ReviewSaveId, states.save},   {ReviewSaveAsId, states.saveAs},       {ReviewCopyId, states.copy},
        {ReviewCloseId, states.close}, {ReviewRetryCopyId, states.retryCopy},
    };
    for (const auto& [id, on] : enabled) EnableWindow(GetDlgItem(app.review, id), on);
    // Hidden rather than greyed, because it has a meaning only while an exit waits for a save.
    ShowWindow(GetDlgItem(app.review, ReviewWithdrawExitId), states.withdrawExitVisible ? SW_SHOW : SW_HIDE);
}

void PaintPreview(const App& app, HWND window, HDC dc) {
    if (!app.resultImage) return;
    const Image& image = *app.resultImage;
    const RECT area = {ScaleForWindow(app, window, kPreviewArea.left), ScaleForWindow(app, window, kPreviewArea.top),
                       ScaleForWindow(app, window, kPreviewArea.right),
                       ScaleForWindow(app, window, kPreviewArea.bottom)};
    // The grey stays visible beside a picture of another shape. The area is 550 by 230 design
    // units, so a square picture becomes 230 by 230 with 160 units of grey on each side.
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    PaintImageStretched(dc, image, PreviewDestination(area, image.width, image.height));
}

void OnCommand(App& app, int id) {
    // Tested ahead of the running save, because this button is shown only during one and the next
    // check would swallow it.
    if (id == ReviewWithdrawExitId) {
        WithdrawExit(app);
        return;
    }
    if (SaveRunning(app)) {
        // Esc reaches this window as IDCANCEL through the dialog navigation;
        // during a save it withdraws a pending exit and does nothing else.
        if (id == IDCANCEL) WithdrawExit(app);
        return;
    }
    // Holds back every remaining command, closing included, so that the task is not cancelled and
    // no second output starts under the open dialog.
    if (app.saveDialogOpen) return;
    switch (id) {
        case IDCANCEL:
        case ReviewCloseId: CancelTask(app); break;
        case ReviewSaveId: AutoSaveCurrentResult(app); break;
        case ReviewSaveAsId: ShowSaveAsDialog(app); break;
        // The text argument serves ClipboardText alone, so it stays empty for an image.
        case ReviewCopyId: StartClipboardAction(app, ClipboardImage, true, L""); break;
        case ReviewRetryCopyId: RestartClipboardAction(app); break;
        default: break;
    }
}

LRESULT HandleReviewMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintPreview(app, window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_KEYDOWN:
            // A key message goes to the window with the focus, so this handles Esc when no child
            // control has it. Other keys fall through to the default handling.
            if (wParam != VK_ESCAPE) break;
            if (SaveRunning(app)) {
                WithdrawExit(app);
            } else {
                CancelTask(app);
            }
            return 0;
        case WM_CLOSE:
            if (SaveRunning(app)) {
                WithdrawExit(app);
            } else if (!app.saveDialogOpen) {
                CancelTask(app);
            }
            // DefWindowProcW would destroy the window on WM_CLOSE, so the message ends here in
            // every case. With the save dialog open and no save running, the request is simply
            // dropped.
            return 0;
        case WM_COMMAND: OnCommand(app, LOWORD(wParam)); return 0;
        // A read-only edit control asks for its colours with this message too, so the status text
        // is coloured as a label.
        case WM_CTLCOLORSTATIC: return WindowColouredLabel(wParam);
        case WM_DESTROY:
            // Forgetting the handle makes the next ShowReviewWindow create a new window instead of
            // using a dead one.
            if (app.review == window) app.review = nullptr;
            return 0;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void ShowReviewWindow(App& app) {
    if (!app.review) {
        HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, L"FernwickReview", L"Fernwick · 截图结果",
                                      WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, ScaleSystem(app, 600),
                                      ScaleSystem(app, 470), nullptr, nullptr, app.instance, nullptr);
        // app.review stays null after a failure, so the next call tries again.
        if (!window) return;
        app.review = window;
        CreateReviewControls(app, window);
        FitWindowToDpi(app, window);
    }
    // From here on a new and a reused window are treated alike, since a reused one may still show
    // the buttons and text of an earlier state.
    RefreshReviewControls(app);
    SetDlgItemTextW(app.review, ReviewStatusId, app.reviewStatus.empty() ? kIdleStatus : app.reviewStatus.c_str());
    ShowWindow(app.review, SW_SHOW);
    SetForegroundWindow(app.review);
    InvalidateRect(app.review, nullptr, TRUE);
}

void SetReviewStatus(App& app, const std::wstring& text) {
    // Stored before the window check, so that a text set while no window exists appears at the
    // next ShowReviewWindow.
    app.reviewStatus = text;
    if (!app.review) return;
    // A status change comes with a change of what can be done (a save began or
    // ended), so the buttons follow it at once.
    RefreshReviewControls(app);
    SetDlgItemTextW(app.review, ReviewStatusId, text.c_str());
    InvalidateRect(app.review, nullptr, TRUE);
}

LRESULT CALLBACK ReviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    if (!app) return DefWindowProcW(window, message, wParam, lParam);
    if (HandleScaleMessages(*app, window, message, wParam, lParam)) return 0;
    // An exception must not leave a window procedure, as its caller is system code that cannot be
    // relied on to pass it on. The user gets a balloon and the message counts as handled.
    try {
        return HandleReviewMessage(*app, window, message, wParam, lParam);
    } catch (...) {
        ShowTrayBalloon(L"结果操作失败。", true);
        return 0;
    }
}

}  // namespace fw
