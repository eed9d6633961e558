/*
 * Keeps one notification-area icon registered with the shell and turns its callbacks into
 * commands. Each shell call starts from BaseData, whose window and id name the icon. AddTrayIcon
 * records in App whether the icon is present and whether the shell took version 4; the tooltip and
 * balloon functions do nothing while it is absent, and OnTrayCallback decodes by the version flag.
 * After a failed add, ReaddTrayIcon tries again on a timer.
 */
#include "app/tray_icon.h"

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/tray_menu.h"
#include "app/tray_texts.h"
#include "output/show_in_folder.h"
#include "ui/settings_window.h"

namespace fw {
namespace {

NOTIFYICONDATAW BaseData(const App& app) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = app.host;
    data.uID = kTrayIconId;
    return data;
}

// Cuts the text to capacity - 1 characters and terminates it: with a capacity of 128, a text of
// 200 keeps its first 127. The capacity must be at least 1, or the subtraction wraps around.
void CopyText(wchar_t* field, size_t capacity, const std::wstring& text) {
    const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    text.copy(field, n);
    field[n] = L'\0';
}

}  // namespace

bool AddTrayIcon(App& app) {
    NOTIFYICONDATAW data = BaseData(app);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_CALLBACK;
    data.hIcon = app.trayIcon;
    CopyText(data.szTip, ARRAYSIZE(data.szTip), TrayTipText(app.liveConfig.Hotkeys[0]));

    // Modifying succeeds only if the shell already has the icon, so a repeated call refreshes it,
    // and a shell that has lost it leads to the add below.
    if (Shell_NotifyIconW(NIM_MODIFY, &data)) {
        app.trayIconPresent = true;
        if (app.trayVersion4) return true;
    } else {
        // A newly added icon starts with the older callback form until NIM_SETVERSION is accepted.
        app.trayVersion4 = false;
        app.trayIconPresent = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
        if (!app.trayIconPresent) return false;
    }
    data.uVersion = NOTIFYICON_VERSION_4;
    app.trayVersion4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    return app.trayIconPresent;
}

void RemoveTrayIcon(App& app) {
    // A retry still running could add the icon again after the delete.
    if (app.trayRetryRunning) {
        KillTimer(app.host, TIMER_TRAY_RETRY);
        app.trayRetryRunning = false;
    }
    NOTIFYICONDATAW data = BaseData(app);
    Shell_NotifyIconW(NIM_DELETE, &data);
    app.trayIconPresent = false;
    app.trayVersion4 = false;
}

void ReaddTrayIcon(App& app) {
    if (app.exitRequested) return;
    if (AddTrayIcon(app)) {
        if (app.trayRetryRunning) KillTimer(app.host, TIMER_TRAY_RETRY);
        app.trayRetryRunning = false;
        return;
    }
    // A failed tick arrives here with the timer running and lets it go on at its 2 second pace.
    if (!app.trayRetryRunning) {
        app.trayRetryRunning = SetTimer(app.host, TIMER_TRAY_RETRY, 2000, nullptr) != 0;
        // Without a tray icon and without a retry the program would have no face.
        if (!app.trayRetryRunning) OpenSettings(app);
    }
}

void RefreshTrayTip(App& app) {
    if (!app.trayIconPresent) return;
    NOTIFYICONDATAW data = BaseData(app);
    data.uFlags = NIF_TIP;
    CopyText(data.szTip, ARRAYSIZE(data.szTip), TrayTipText(app.liveConfig.Hotkeys[0]));
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

std::wstring BalloonText(const std::wstring& text) { return text.substr(0, 255); }

void ShowTrayBalloon(const std::wstring& text, bool error) {
    App* app = CurrentApp();
    if (!app || !app->trayIconPresent) return;
    NOTIFYICONDATAW data = BaseData(*app);
    data.uFlags = NIF_INFO;
    // Only the shown text is shortened; SavedFileOfBalloon below reads the whole one, so a long
    // path stays complete for the click.
    CopyText(data.szInfo, ARRAYSIZE(data.szInfo), BalloonText(text));
    CopyText(data.szInfoTitle, ARRAYSIZE(data.szInfoTitle), kProductTitle);
    data.dwInfoFlags = error ? NIIF_ERROR : NIIF_INFO;
    // The shell reports a click on the balloon, not which balloon it was.
    app->balloonFile = SavedFileOfBalloon(text);
    if (Shell_NotifyIconW(NIM_MODIFY, &data)) app->trayBalloonShown = true;
}

bool WithdrawTrayBalloon(App& app) {
    if (!app.trayIconPresent || !app.trayBalloonShown) return false;
    app.trayBalloonShown = false;
    // An empty text takes the balloon away, shown or still queued.
    NOTIFYICONDATAW data = BaseData(app);
    // BaseData left szInfo empty, and NIF_INFO makes the shell take that empty text.
    data.uFlags = NIF_INFO;
    Shell_NotifyIconW(NIM_MODIFY, &data);
    return true;
}

void ShowResultBalloon(App& app, const std::wstring& text) {
    const std::wstring note = std::move(app.taskNote);
    // A moved-from string has no guaranteed content, so it is cleared to keep the note out of the
    // next balloon.
    app.taskNote.clear();
    ShowTrayBalloon(note.empty() ? text : note + L"\n" + text, false);
}

TrayEvent DecodeTrayCallback(bool version4, WPARAM wParam, LPARAM lParam) {
    // Version 4 packs both values into lParam: 0x0001007B gives icon id 1 and event 0x007B, which
    // is WM_CONTEXTMENU. The older form has the id in wParam and the event in lParam.
    if (version4) return {HIWORD(lParam), LOWORD(lParam)};
    return {static_cast<UINT>(wParam), static_cast<UINT>(lParam)};
}

TrayAction TrayActionFor(bool version4, UINT event) {
    // Version 4 sends WM_CONTEXTMENU and NIN_SELECT in addition to the raw button messages, so
    // button-up counts only in the older form; otherwise one click would act twice.
    if (event == WM_CONTEXTMENU || (!version4 && event == WM_RBUTTONUP)) return TrayAction::Menu;
    if (event == NIN_SELECT || event == NIN_KEYSELECT || (!version4 && event == WM_LBUTTONUP)) {
        return TrayAction::RegionCapture;
    }
    if (event == NIN_BALLOONUSERCLICK) return TrayAction::BalloonClick;
    return TrayAction::None;
}

void OnTrayCallback(App& app, WPARAM wParam, LPARAM lParam) {
    const TrayEvent decoded = DecodeTrayCallback(app.trayVersion4, wParam, lParam);
    if (decoded.iconId != kTrayIconId) return;
    switch (TrayActionFor(app.trayVersion4, decoded.event)) {
        case TrayAction::Menu: ShowTrayMenu(app); break;
        case TrayAction::RegionCapture: DispatchCommand(app, CommandRegion, nullptr); break;
        case TrayAction::BalloonClick: ShowFileInFolder(app.host, app.balloonFile); break;
        case TrayAction::None: break;
    }
}

}  // namespace fw
