/*
 * Runs the settings window: builds its controls from the live configuration, scrolls and scales
 * them, and saves what they hold. OpenSettings creates the window once; closing only hides it, so
 * unsaved entries are still there when it is shown again. Commands that save go through
 * ApplySettings, which reads the controls into a working copy and replaces app.liveConfig only
 * after the new settings were applied and written. Scroll offsets live in the window's WindowScale
 * entry, and LayoutSettings is where they turn into scroll bars and control positions, so code
 * that changes an offset calls it afterwards.
 */
#include "ui/settings_window.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/config_save.h"
#include "app/host_ids.h"
#include "app/message_boxes.h"
#include "app/tray_icon.h"
#include "capture/fixed_region.h"
#include "config/auto_start.h"
#include "ui/controls.h"
#include "ui/coordinate_window.h"
#include "ui/dpi_math.h"
#include "ui/hotkey_field_suspension.h"
#include "ui/notices_window.h"
#include "ui/settings_folder.h"
#include "ui/settings_logic.h"
#include "ui/window_scale.h"

namespace fw {
namespace {

// The window size is the outer size asked for at creation; the content size is the area the scroll
// bars cover, however small the client area becomes. A control placed beyond the content size
// could not be scrolled to.
constexpr int kWindowDesignWidth = 650;
constexpr int kWindowDesignHeight = 758;
constexpr int kContentDesignWidth = 630;
constexpr int kContentDesignHeight = 710;
// The frame rates a GIF recording offers, in the order of its list.
constexpr int32_t kRecordFpsChoices[] = {10, 15, 20, 30};
constexpr int kScrollLineDesign = 32;
constexpr int kFocusMarginDesign = 8;
// A drop-down list's design height is that of its open list; closed it is this tall.
constexpr int kClosedComboDesignHeight = 26;
// Waits for the mouse press that focused a control to end (settings window's own timer).
constexpr UINT_PTR kFocusScrollTimer = 21;
// Repeat interval for checking whether a held press has ended.
constexpr UINT kFocusScrollPollMs = 30;

// Indexed by action number, the same index that selects Config::Hotkeys and the control id
// SettingsFirstHotkey + action, so the three must stay in step.
const wchar_t* const kActionNames[kHotkeyCount] = {L"区域截图", L"固定区域快截", L"直接全屏",
                                                   L"上次区域", L"当前窗口",     L"延时截图",
                                                   L"滚动截图", L"录制 GIF"};

// The shell hands out item lists from the COM task allocator, so delete would be the wrong way to
// release them.
struct PidlFree {
    void operator()(std::remove_pointer_t<PIDLIST_ABSOLUTE>* list) const { CoTaskMemFree(list); }
};

HWND CreateCheck(App& app, HWND window, int id, const wchar_t* text, int x, int y, int width, bool checked) {
    HWND box = CreateControl(app, window, L"BUTTON", text, BS_AUTOCHECKBOX | WS_TABSTOP, id, x, y, width, 24);
    // The box is found by its id here, so this has to follow its creation.
    SetCheck(window, id, checked);
    return box;
}

HWND CreateButton(App& app, HWND window, int id, const wchar_t* text, int x, int y, int width,
                  DWORD kind = BS_PUSHBUTTON) {
    return CreateControl(app, window, L"BUTTON", text, kind | WS_TABSTOP, id, x, y, width, 30);
}

void SetHotkeyControl(HWND window, int action, const HotkeyBinding& binding) {
    // Relies on the hotkey fields having consecutive ids from SettingsFirstHotkey on.
    SendDlgItemMessageW(window, SettingsFirstHotkey + action, HKM_SETHOTKEY, HotkeyControlValue(binding), 0);
}

// In creation order, which is also the tab order.
void BuildControls(App& app, HWND window) {
    const Config& config = app.liveConfig;
    CreateLabel(app, window, kProductTitle, 22, 16, 580, 26);
    CreateCheck(app, window, SettingsStartupTray, L"启动后驻留托盘", 22, 49, 180, config.StartupTray);
    CreateCheck(app, window, SettingsAutoRun, L"登录 Windows 时自动启动", 245, 49, 280, config.AutoRun);
    CreateLabel(app, window, L"全局热键（点击后按组合键，Backspace 清空；不支持 Windows 键）", 22, 86, 600, 22);
    for (int action = 0; action < kHotkeyCount; ++action) {
        // Even actions go to the left column and odd ones to the right. Action 5 lands in row 2:
        // its label at x 326, y 116 + 72 = 188, and its field at x 438, y 186.
        const bool odd = (action % 2) != 0;
        const int row = action / 2;
        CreateLabel(app, window, kActionNames[action], odd ? 326 : 22, 116 + 36 * row, 110, 22);
        InstallHotkeyFieldSubclass(CreateControl(app, window, HOTKEY_CLASSW, L"", WS_TABSTOP,
                                                 SettingsFirstHotkey + action, odd ? 438 : 134, 114 + 36 * row, 174,
                                                 26));
        SetHotkeyControl(window, action, config.Hotkeys[static_cast<size_t>(action)]);
    }
    CreateLabel(app, window, L"保存目录", 22, 264, 90, 22);
    CreateControl(app, window, L"EDIT", config.Folder, ES_AUTOHSCROLL | WS_TABSTOP, SettingsFolder, 112, 260, 420, 27);
    CreateControl(app, window, L"BUTTON", L"浏览…", BS_PUSHBUTTON | WS_TABSTOP, SettingsBrowse, 540, 260, 75, 27);
    CreateLabel(app, window, L"文件名规则", 22, 300, 90, 22);
    CreateControl(app, window, L"EDIT", config.Pattern, ES_AUTOHSCROLL | WS_TABSTOP, SettingsPattern, 112, 296, 503,
                  27);
    CreateLabel(app, window, L"占位符：{yyyy} {MM} {dd} {HH} {mm} {ss} {fff} {w} {h} {mode}", 112, 327, 510, 20);
    CreateLabel(app, window, L"默认输出", 22, 359, 90, 22);
    // The list index is itself the stored SaveMode, as with AfterCopy and DelayMode below.
    // Reordering the entries would change what existing configurations mean.
    CreateCombo(app, window, SettingsSaveMode, 112, 355, 210, {L"自动保存 PNG", L"每次选择保存位置", L"仅复制图片"},
                config.SaveMode);
    CreateLabel(app, window, L"保存后", 342, 359, 65, 22);
    CreateCombo(app, window, SettingsAfterCopy, 409, 355, 206, {L"无附加操作", L"复制图片", L"复制文件路径"},
                config.AfterCopy);
    CreateCheck(app, window, SettingsIncludeCursor, L"截图包含原始光标", 22, 395, 210, config.IncludeCursor);
    CreateCheck(app, window, SettingsFullVirtual, L"全屏含所有显示器", 245, 395, 200, config.FullVirtual);
    CreateCheck(app, window, SettingsSnap, L"边缘吸附", 465, 395, 150, config.Snap);
    CreateLabel(app, window, L"延时", 22, 437, 75, 22);
    // The delay is stored in seconds, so unlike the lists around it this one needs a mapping in
    // both directions.
    CreateCombo(app, window, SettingsDelay, 112, 433, 110, {L"0 秒", L"3 秒", L"5 秒", L"10 秒"},
                DelayToIndex(config.Delay));
    CreateCombo(app, window, SettingsDelayMode, 245, 433, 200, {L"延时后区域框选", L"延时后当前窗口", L"延时后全屏"},
                config.DelayMode);
    CreateCheck(app, window, SettingsFixedAbsolute, L"固定区域使用绝对坐标（允许跨屏；布局变化需重设）", 22, 474, 590,
                config.FixedAbsolute);
    // Created blank, as is the hotkey status further down; RefreshSettingsStatus fills both by id.
    CreateControl(app, window, L"STATIC", L"", 0, SettingsFixedStatus, 22, 506, 590, 42);
    CreateButton(app, window, SettingsDefineFixed, L"画框定义固定区域…", 22, 549, 190);
    CreateButton(app, window, SettingsEnterFixed, L"输入固定坐标…", 225, 549, 170);
    CreateButton(app, window, SettingsDefaultHotkeys, L"恢复默认热键", 410, 549, 205);
    CreateButton(app, window, SettingsAdjustFixed, L"查看 / 调整固定区域…", 22, 588, 220);
    CreateControl(app, window, L"STATIC", L"", 0, SettingsHotkeyStatus, 22, 626, 590, 40);
    CreateButton(app, window, SettingsNotices, L"关于 / 许可", 260, 588, 135);
    CreateButton(app, window, SettingsSave, L"保存设置", 410, 588, 100, BS_DEFPUSHBUTTON);
    CreateButton(app, window, SettingsClose, L"关闭", 522, 588, 93);
    CreateLabel(app, window, L"GIF 录制：帧率", 22, 676, 110, 22);
    // A stored rate that is not in the list shows as index 1, which is 15; a stored 20 gives index
    // 2. The entries of the list below must match kRecordFpsChoices in number and order.
    int fpsIndex = 1;
    for (int i = 0; i < 4; ++i) {
        if (kRecordFpsChoices[i] == config.RecordFps) fpsIndex = i;
    }
    CreateCombo(app, window, SettingsRecordFps, 134, 672, 90, {L"10", L"15", L"20", L"30"}, fpsIndex);
    CreateLabel(app, window, L"最长", 240, 676, 40, 22);
    CreateControl(app, window, L"EDIT", std::to_wstring(config.RecordSeconds), ES_NUMBER | WS_TABSTOP,
                  SettingsRecordSeconds, 282, 672, 70, 27);
    CreateLabel(app, window, L"秒", 360, 676, 30, 22);
}

int ComboIndex(HWND window, int id, int last) {
    const LRESULT index = SendDlgItemMessageW(window, id, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL returns CB_ERR, which is -1, when nothing is selected; clamping turns that into
    // the first entry. The result is therefore usable as an array index as long as last fits the
    // array.
    return std::clamp(static_cast<int>(index), 0, last);
}

// Everything but the fixed region, which only its own flows change.
void ReadControls(HWND window, Config& working) {
    working.StartupTray = GetCheck(window, SettingsStartupTray);
    working.AutoRun = GetCheck(window, SettingsAutoRun);
    working.IncludeCursor = GetCheck(window, SettingsIncludeCursor);
    working.FullVirtual = GetCheck(window, SettingsFullVirtual);
    working.Snap = GetCheck(window, SettingsSnap);
    working.FixedAbsolute = GetCheck(window, SettingsFixedAbsolute);
    working.Folder = GetControlText(window, SettingsFolder);
    working.Pattern = GetControlText(window, SettingsPattern);
    working.SaveMode = ComboIndex(window, SettingsSaveMode, 2);
    working.AfterCopy = ComboIndex(window, SettingsAfterCopy, 2);
    working.Delay = DelayFromIndex(ComboIndex(window, SettingsDelay, 3));
    working.DelayMode = ComboIndex(window, SettingsDelayMode, 2);
    working.RecordFps = kRecordFpsChoices[ComboIndex(window, SettingsRecordFps, 3)];
    // Text without a leading number reads as 0 and becomes 5 seconds; 900 becomes 600. The
    // corrected value goes into the working copy, while the field keeps what was typed.
    const int seconds = _wtoi(GetControlText(window, SettingsRecordSeconds).c_str());
    working.RecordSeconds = std::clamp(seconds, 5, 600);
    for (int action = 0; action < kHotkeyCount; ++action) {
        const LRESULT value = SendDlgItemMessageW(window, SettingsFirstHotkey + action, HKM_GETHOTKEY, 0, 0);
        // The control's answer fits in the low word: key in the low byte, modifier flags in the
        // high byte.
        working.Hotkeys[static_cast<size_t>(action)] = BindingFromHotkeyControl(LOWORD(value));
    }
}

// Null when the window has no scale entry; callers then leave without scrolling or laying out
// anything.
WindowScale* ScaleOf(App& app, HWND window) {
    const auto found = app.scales.find(window);
    return found == app.scales.end() ? nullptr : &found->second;
}

void ScrollSettings(App& app, HWND window, int bar, int code) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    // SIF_ALL includes the track position, which gives the thumb's place in full 32 bits; the
    // scroll message itself carries only 16.
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window, bar, &info)) return;
    WindowScale* scale = ScaleOf(app, window);
    if (!scale) return;
    const int page = static_cast<int>(info.nPage);
    const std::optional<int> requested = RequestedScrollPosition(code, info.nPos, page, info.nMax, info.nTrackPos,
                                                                 ScaleForWindow(app, window, kScrollLineDesign));
    // Codes that ask for no movement, such as SB_ENDSCROLL, stop here without a new layout.
    if (!requested) return;
    (bar == SB_HORZ ? scale->scrollX : scale->scrollY) = ClampScrollPosition(*requested, page, info.nMax);
    // Only the offset was stored above; the bar and the controls follow it here.
    LayoutSettings(app, window);
}

void ScrollByWheel(App& app, HWND window, WPARAM wParam) {
    UINT lines = 3;
    // The default is set again because a failed call gives no promise about the variable.
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
    const WheelScroll wheel = WheelScrollRequests(GET_WHEEL_DELTA_WPARAM(wParam), static_cast<int>(lines));
    // Each request starts from the position the previous one left, so one notch at 3 lines moves 3
    // × 32 = 96 design units, less at the end of the range.
    for (int i = 0; i < wheel.count; ++i) ScrollSettings(app, window, SB_VERT, wheel.code);
}

bool IsComboBox(HWND control) {
    wchar_t name[32] = {};
    GetClassNameW(control, name, static_cast<int>(std::size(name)));
    // Window class names are case-insensitive, hence this comparison.
    return lstrcmpiW(name, WC_COMBOBOXW) == 0;
}

void ScrollControlIntoView(App& app, HWND window, HWND control) {
    // Focus may have gone to a window that is not a child of this one, which has no place in the
    // layout.
    if (!control || !IsChild(window, control)) return;
    WindowScale* scale = ScaleOf(app, window);
    if (!scale) return;
    // The recorded design position does not change with scrolling, unlike the control's current
    // rectangle, so it can be compared directly with the scroll offsets.
    const auto placement = std::find_if(scale->controls.begin(), scale->controls.end(),
                                        [control](const ControlPlacement& p) { return p.control == control; });
    if (placement == scale->controls.end()) return;
    // With the open list's height, a closed box near the lower edge would be scrolled further than
    // needed.
    const int designHeight = IsComboBox(control) ? kClosedComboDesignHeight : placement->height;
    const int margin = ScaleForWindow(app, window, kFocusMarginDesign);
    RECT client = {};
    GetClientRect(window, &client);
    // Offsets are in scaled pixels, so position and size are scaled before the comparison. An
    // offset already showing the control with its margin comes back unchanged.
    scale->scrollX = ScrollOffsetToShow(scale->scrollX, ScaleDesignValue(placement->x, scale->dpi),
                                        ScaleDesignValue(placement->width, scale->dpi), margin, client.right);
    scale->scrollY = ScrollOffsetToShow(scale->scrollY, ScaleDesignValue(placement->y, scale->dpi),
                                        ScaleDesignValue(designHeight, scale->dpi), margin, client.bottom);
    LayoutSettings(app, window);
}

// A press still held, or a list it opened: moving the control now would
// take it from under the pointer before the click is complete.
bool PressInProgress(HWND control) {
    for (const int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
        // The sign bit of GetKeyState means the button is down.
        if (GetKeyState(button) < 0) return true;
    }
    return IsComboBox(control) && SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// A control that took the focus from the keyboard is scrolled into view at
// once; one focused by the mouse only after the press is over.
void OnControlFocused(App& app, HWND window, HWND control) {
    // A new focus cancels the wait for the previous control; otherwise its timer could scroll the
    // window away from the current one.
    KillTimer(window, kFocusScrollTimer);
    app.settings.pendingScroll = nullptr;
    if (!PressInProgress(control)) {
        ScrollControlIntoView(app, window, control);
        return;
    }
    app.settings.pendingScroll = control;
    // Without a callback the timer arrives as WM_TIMER with this id in wParam and ends in
    // OnFocusScrollTimer.
    SetTimer(window, kFocusScrollTimer, kFocusScrollPollMs, nullptr);
}

void OnFocusScrollTimer(App& app, HWND window) {
    HWND control = app.settings.pendingScroll;
    // The timer is left running, so the check repeats until the button is up and the list is
    // closed.
    if (control && PressInProgress(control)) return;
    KillTimer(window, kFocusScrollTimer);
    app.settings.pendingScroll = nullptr;
    // The press may have ended with the focus elsewhere; that control has its own focus report.
    if (control && GetFocus() == control) ScrollControlIntoView(app, window, control);
}

// As a dialog does: the focus leaves with the window and comes back to the
// same control, or to the first one the first time.
void OnActivate(App& app, HWND window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // When the focus is not on a child, the control remembered earlier stays remembered.
        if (focus && IsChild(window, focus)) app.settings.lastFocus = focus;
        return;
    }
    if (HIWORD(wParam)) return;  // minimised
    HWND target = app.settings.lastFocus;
    // The remembered control may no longer accept the focus: RefreshSettingsStatus, for one,
    // disables the adjust button when there is no valid fixed region.
    if (!target || !IsChild(window, target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
        target = GetNextDlgTabItem(window, nullptr, FALSE);
    if (target) SetFocus(target);
}

void BrowseForFolder(HWND window) {
    BROWSEINFOW info = {};
    info.hwndOwner = window;
    info.lpszTitle = L"选择 PNG 默认保存目录";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // The dialog receives a bare pointer to this string's characters and BrowseStartCallback uses
    // it later, so the string must live until SHBrowseForFolderW returns.
    const std::wstring start = BrowseStartFolder(GetControlText(window, SettingsFolder));
    info.lpfn = BrowseStartCallback;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    const std::unique_ptr<std::remove_pointer_t<PIDLIST_ABSOLUTE>, PidlFree> chosen(SHBrowseForFolderW(&info));
    // A cancelled dialog returns null, and the field keeps its text.
    if (!chosen) return;
    wchar_t path[MAX_PATH] = {};
    // Only the field changes; the configuration follows with the next successful ApplySettings.
    if (SHGetPathFromIDListW(chosen.get(), path)) SetDlgItemTextW(window, SettingsFolder, path);
}

bool HandleCommand(App& app, HWND window, int id) {
    switch (id) {
        case SettingsBrowse: BrowseForFolder(window); return true;
        case SettingsSave:
            if (ApplySettings(app)) ShowTrayBalloon(kSettingsSavedText, false);
            return true;
        // The three fixed-region commands save first, so that their flows start from the settings
        // on screen. A refused save also stops the command.
        case SettingsDefineFixed:
            if (ApplySettings(app)) DispatchCommand(app, CommandDefineFixed, nullptr);
            return true;
        case SettingsEnterFixed:
            if (ApplySettings(app)) OpenCoordinateDialog(app, true);
            return true;
        case SettingsAdjustFixed:
            if (ApplySettings(app)) DispatchCommand(app, CommandDefineFixedPreset, nullptr);
            return true;
        case SettingsDefaultHotkeys:
            // Fills the fields only; the registered hotkeys stay in force until the settings are
            // saved.
            for (int action = 0; action < kHotkeyCount; ++action) {
                SetHotkeyControl(window, action, DefaultHotkey(action));
            }
            return true;
        case SettingsNotices: OpenNotices(app); return true;
        case SettingsClose: ShowWindow(window, SW_HIDE); return true;
        default: return false;
    }
}

// True means the message is finished and result is the window procedure's return value; false
// passes it to DefWindowProcW.
bool HandleSettingsMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_CTLCOLORSTATIC:
            // Windows expects a background brush as the answer here, so this is the one case that
            // sets a result other than 0.
            result = WindowColouredLabel(wParam);
            return true;
        case WM_HSCROLL: ScrollSettings(app, window, SB_HORZ, LOWORD(wParam)); return true;
        case WM_VSCROLL: ScrollSettings(app, window, SB_VERT, LOWORD(wParam)); return true;
        case WM_CLOSE: ShowWindow(window, SW_HIDE); return true;
        case WM_SIZE: LayoutSettings(app, window); return true;
        case WM_MOUSEWHEEL: ScrollByWheel(app, window, wParam); return true;
        case WM_CONTROL_FOCUSED: OnControlFocused(app, window, reinterpret_cast<HWND>(wParam)); return true;
        case WM_TIMER:
            // Timers with other ids go to the default handling.
            if (wParam != kFocusScrollTimer) return false;
            OnFocusScrollTimer(app, window);
            return true;
        case WM_ACTIVATE:
            // Not left to the default handling, which would focus the window itself.
            OnActivate(app, window, wParam);
            return true;
        case WM_COMMAND: return HandleCommand(app, window, LOWORD(wParam));
        case WM_DESTROY:
            // Resets the whole state, not just the window: the remembered controls are destroyed
            // with it, and OpenSettings takes a null window as the signal to build a new one.
            if (app.settings.window == window) app.settings = SettingsState();
            return true;
        default: (void)lParam; return false;
    }
}

}  // namespace

void OpenSettings(App& app) {
    // The controls are not reloaded from the configuration here; only the status lines are brought
    // up to date.
    if (app.settings.window) {
        ShowWindow(app.settings.window, SW_RESTORE);
        SetForegroundWindow(app.settings.window);
        RefreshSettingsStatus(app);
        return;
    }
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, L"FernwickSettings", kSettingsTitle,
                                  WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_HSCROLL | WS_VSCROLL,
                                  CW_USEDEFAULT, CW_USEDEFAULT, ScaleSystem(app, kWindowDesignWidth),
                                  ScaleSystem(app, kWindowDesignHeight), nullptr, nullptr, app.instance, nullptr);
    if (!window) return;
    // Known before the controls exist, so that each gets the focus report.
    app.settings.window = window;
    BuildControls(app, window);
    // Needs the status labels and the adjust button, so it can only follow BuildControls.
    RefreshSettingsStatus(app);
    FitWindowToDpi(app, window);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

void ShowSettingsWithoutActivation(App& app) {
    // A window that was never built is not created here; SW_SHOWNOACTIVATE leaves the active
    // window as it is.
    if (!app.settings.window) return;
    ShowWindow(app.settings.window, SW_SHOWNOACTIVATE);
    RefreshSettingsStatus(app);
}

bool ApplySettings(App& app) {
    HWND window = app.settings.window;
    if (!window) return false;
    // Settings are not changed under a running task, which is why this comes before anything is
    // read or asked.
    if (app.taskState != TaskState::Idle) {
        ShowInfo(kSettingsBusyText, window);
        return false;
    }
    // Starting from a copy carries over the fixed region, which ReadControls does not fill in.
    Config working = app.liveConfig;
    ReadControls(window, working);
    // What is saved is what the next start reads back: the reader trims the
    // pattern, so it is trimmed here, in view, before it is checked.
    const std::wstring trimmed = TrimPatternBlanks(working.Pattern);
    if (trimmed != working.Pattern) {
        working.Pattern = trimmed;
        SetDlgItemTextW(window, SettingsPattern, trimmed.c_str());
    }
    // Has to precede SettingsInputError, which refuses a folder that does not exist.
    if (!OfferMissingFolder(window, SettingsFolder, working.Folder)) return false;
    const std::wstring inputError = SettingsInputError(working);
    if (!inputError.empty()) {
        ShowInfo(inputError, window);
        return false;
    }
    // Asked before anything changes: while the question is open the session
    // may end, and a No must leave hotkeys, the Run entry and the file alone.
    if (!ConfirmConfigOverwrite(app, window)) return false;

    // Captures working by reference, so the lambda may only be called while this function runs;
    // persist has the same limit.
    const ConfigWriteStep writeConfig = [&](std::wstring& error) {
        return WriteConfirmedConfigFile(app, working, error);
    };
    // Compared with the live value, so that saving other settings does not touch the automatic
    // start.
    const bool autoRunChanged = working.AutoRun != app.liveConfig.AutoRun;
    std::wstring restoreNote;
    const HotkeyCommitStep persist = [&](std::wstring& error) {
        if (!autoRunChanged) return writeConfig(error);
        try {
            return ApplyAutoRunAndSave(working.AutoRun, writeConfig, error);
        } catch (const AutoRunRestoreFailure& failure) {
            // The note is set aside before the exception travels on, because the message at the
            // end of this function appends it to the error.
            restoreNote = failure.note;
            throw;
        }
    };
    std::wstring error;
    // Enter in a hotkey field saves with the field still focused: the set in
    // force is the registered one, and typing goes on suspended afterwards.
    ResumeHotkeysAfterTyping(app);
    // Without a hotkeys object there is nothing to register, and saving is all that remains; both
    // branches report through the same error text.
    const bool applied = app.hotkeys ? ApplyBindings(*app.hotkeys, working.Hotkeys, persist, error) : persist(error);
    // Undoes the resume above when a hotkey field still has the focus, whether or not the save
    // succeeded.
    if (app.hotkeys && IsSettingsHotkeyField(app, GetFocus())) app.hotkeys->Suspend();
    if (applied) {
        // Order matters: the note and the live configuration are what RefreshSettingsStatus reads,
        // so both are updated before it runs.
        app.settings.hotkeyNote.clear();
        app.liveConfig = working;
        RefreshTrayTip(app);
        RefreshSettingsStatus(app);
        return true;
    }
    // Refreshed on failure too, so that the hotkey status is current while the message is open.
    RefreshSettingsStatus(app);
    ShowInfo(error + restoreNote, window);
    return false;
}

void RefreshSettingsStatus(App& app) {
    HWND window = app.settings.window;
    if (!window) return;
    const DisplaySnapshot current = CurrentSnapshotOrNone();
    // Taken from the live configuration, not from the controls: an unsaved tick in the
    // absolute-coordinates box does not alter this text.
    const FixedRegion region = FixedRegionFromConfig(app.liveConfig);
    SetDlgItemTextW(window, SettingsFixedStatus, FixedRegionStatusText(region, current).c_str());
    // Adjusting needs an existing region, so the button is usable only while the stored one is
    // valid.
    EnableWindow(GetDlgItem(window, SettingsAdjustFixed), region.valid);
    if (app.hotkeys) {
        SetDlgItemTextW(window, SettingsHotkeyStatus, (app.settings.hotkeyNote + HotkeyStatusText(*app.hotkeys)).c_str());
    }
}

void SyncSettingsWithFixedRegion(App& app) {
    if (!app.settings.window) return;
    // Only this box is updated from the live configuration; other unsaved entries in the window
    // stay as typed.
    SetCheck(app.settings.window, SettingsFixedAbsolute, app.liveConfig.FixedAbsolute);
    RefreshSettingsStatus(app);
}

void LayoutSettings(App& app, HWND window) {
    WindowScale* scale = ScaleOf(app, window);
    // The busy flag stops the nested call that a changed client area causes; the outer loop
    // measures the client area again in its next round.
    if (!scale || scale->busy) return;
    // Setting the bars resizes the client area, which comes back here as
    // WM_SIZE; nothing below can throw, so the flag is cleared at the end.
    scale->busy = true;
    const int contentWidth = ScaleDesignValue(kContentDesignWidth, scale->dpi);
    const int contentHeight = ScaleDesignValue(kContentDesignHeight, scale->dpi);
    // Showing or hiding one bar changes the client area the other one sees.
    for (int round = 0; round < 3; ++round) {
        RECT client = {};
        GetClientRect(window, &client);
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // The range is inclusive, so 630 pixels run from 0 to 629. A client width of 500 then
        // allows positions up to 629 - 500 + 1 = 130.
        info.nMax = contentWidth - 1;
        // The client area can be empty, for example while minimised; the page size still stays at
        // 1 or more.
        info.nPage = static_cast<UINT>(std::max<LONG>(1, client.right));
        info.nPos = scale->scrollX;
        SetScrollInfo(window, SB_HORZ, &info, TRUE);
        info.nMax = contentHeight - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(1, client.bottom));
        info.nPos = scale->scrollY;
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
    // SetScrollInfo limits the position to the range, so the offsets are read back. After the
    // window grows, a stored 200 may come back as 130, and the controls must use that value to
    // agree with the bar.
    scale->scrollX = GetScrollPos(window, SB_HORZ);
    scale->scrollY = GetScrollPos(window, SB_VERT);
    for (const ControlPlacement& p : scale->controls) {
        // Each position is computed anew from the design values, so rounding does not build up
        // over repeated scrolling or DPI changes. Unscaled, a control at x 112 with scrollX 30 is
        // placed at 82.
        MoveWindow(p.control, ScaleDesignValue(p.x, scale->dpi) - scale->scrollX,
                   ScaleDesignValue(p.y, scale->dpi) - scale->scrollY, ScaleDesignValue(p.width, scale->dpi),
                   ScaleDesignValue(p.height, scale->dpi), TRUE);
    }
    scale->busy = false;
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK SettingsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    // Messages can arrive while there is no App, and those get the default treatment.
    if (!app) return DefWindowProcW(window, message, wParam, lParam);
    try {
        // Scale messages are tried first; one handled there does not reach HandleSettingsMessage.
        if (HandleScaleMessages(*app, window, message, wParam, lParam)) return 0;
        LRESULT result = 0;
        if (HandleSettingsMessage(*app, window, message, wParam, lParam, result)) return result;
    } catch (...) {
        // An exception must not leave a window procedure, since the caller is system code. It is
        // reported here, and the message then goes to the default handling.
        ShowInfo(kSettingsFailedText, window);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace fw
