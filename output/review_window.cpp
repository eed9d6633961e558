#include "output/review_window.h"

#include "app/app.h"
#include "app/capture_task.h"

namespace fw {
namespace {

constexpr int kStatusId = 201;

}  // namespace

void SetReviewStatus(App& app, const std::wstring& text) {
    app.reviewStatus = text;
    if (app.review) SetDlgItemTextW(app.review, kStatusId, text.c_str());
}

void ShowReviewWindow(App& app) {
    if (!app.review) {
        app.review = CreateWindowExW(WS_EX_CONTROLPARENT, L"FernwickReview", L"Fernwick · 截图结果",
                                     WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 560, 200, nullptr,
                                     nullptr, app.instance, nullptr);
        if (!app.review) return;
        HWND status = CreateWindowExW(0, L"STATIC", app.reviewStatus.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 16, 16,
                                      510, 120, app.review, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusId)),
                                      app.instance, nullptr);
        if (status && app.uiFont) SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(app.uiFont.get()), TRUE);
    } else {
        SetDlgItemTextW(app.review, kStatusId, app.reviewStatus.c_str());
    }
    ShowWindow(app.review, SW_SHOWNORMAL);
    SetForegroundWindow(app.review);
}

LRESULT CALLBACK ReviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    switch (message) {
        case WM_CLOSE:
            if (app) CancelTask(*app);
            return 0;
        case WM_DESTROY:
            if (app && app->review == window) app->review = nullptr;
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace fw
