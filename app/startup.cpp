#include "app/startup.h"

#include <commctrl.h>
#include <objbase.h>
#include <wtsapi32.h>

#include <memory>
#include <stdexcept>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/command_line.h"
#include "app/first_start.h"
#include "app/host_ids.h"
#include "app/host_window.h"
#include "app/message_boxes.h"
#include "app/message_loop.h"
#include "app/self_test.h"
#include "app/system_functions.h"
#include "app/tray_icon.h"
#include "app/window_classes.h"
#include "config/config.h"
#include "config/config_location.h"
#include "config/config_reader.h"
#include "res/resource_ids.h"
#include "ui/settings_window.h"

namespace fw {
namespace {

void CALLBACK ForegroundHookProc(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
    App* app = CurrentApp();
    if (!app || !app->host || object != OBJID_WINDOW) return;
    PostMessageW(app->host, WM_FOREGROUND_CHANGED, reinterpret_cast<WPARAM>(window), 0);
}

// A second instance only wakes the first one's settings window. The message
// carries an empty block rather than none: a null block cannot be marshalled
// to another process by every implementation of the system.
void SignalFirstInstance() {
    HWND first = FindWindowW(kHostClass, kHostTitle);
    if (!first) return;
    // This process was just started by the user and may set the foreground;
    // the first one may not unless it is given that right, and its settings
    // window would open behind the window in front.
    DWORD firstProcess = 0;
    GetWindowThreadProcessId(first, &firstProcess);
    if (firstProcess != 0) AllowSetForegroundWindow(firstProcess);
    COPYDATASTRUCT empty = {};
    SendMessageW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty));
}

void CreateUiFont(App& app) {
    {
        ScopedScreenDc screen;
        if (screen) app.systemDpi = GetDeviceCaps(screen.get(), LOGPIXELSX);
    }
    app.uiFont.reset(CreateFontW(-MulDiv(9, app.systemDpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI"));
}

// Steps 5 to 18 of a normal start; returns the exit code.
int RunInteractive(App& app, const StartMode& mode) {
    app.instanceMutex.reset(CreateMutexW(nullptr, FALSE, kInstanceMutexName));
    if (!app.instanceMutex || GetLastError() == ERROR_ALREADY_EXISTS) {
        SignalFirstInstance();
        return -1;
    }

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES |
                                                           ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                           ICC_HOTKEY_CLASS | ICC_ANIMATE_CLASS};
    InitCommonControlsEx(&controls);
    RegisterWindowClasses(app.instance);

    app.host = CreateWindowExW(WS_EX_TOOLWINDOW, kHostClass, kHostTitle, 0, 0, 0, 0, 0, nullptr, nullptr,
                               app.instance, nullptr);
    if (!app.host) throw std::runtime_error("AppHost");

    CreateUiFont(app);

    app.configPath = ResolveConfigPath();
    const StartConfigRead startRead = ReadConfigFileAtStart(app.configPath);
    app.liveConfig = startRead.config;
    app.configUnreadable = startRead.unreadable;

    app.hotkeys = std::make_unique<HotkeyManager>(app.host);
    std::wstring hotkeyError;
    // At start-up there is nothing to save: the commit step is empty.
    const bool hotkeysApplied = ApplyBindings(*app.hotkeys, app.liveConfig.Hotkeys, nullptr, hotkeyError);

    app.trayIcon = LoadIconW(app.instance, MAKEINTRESOURCEW(IDI_FERNWICK));
    app.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

    if (!app.exitRequested) AddTrayIcon(app);
    if (!app.trayIconPresent) {
        ShowInfo(L"无法创建通知区域图标，程序退出。请在交互式桌面重试。");
        return 2;
    }

    HWND sessionWindow = app.host;
    WTSRegisterSessionNotification(sessionWindow, NOTIFY_FOR_THIS_SESSION);

    TrackForeground(app);
    app.foregroundHook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                         ForegroundHookProc, 0, 0, WINEVENT_OUTOFCONTEXT);

    if (startRead.missing && !mode.tray && !mode.smokeTest) GreetFirstStart(app);

    if (!hotkeysApplied) {
        ShowInfo(hotkeyError + L"\r\n请在设置中修改热键；托盘菜单仍可截图。");
        OpenSettings(app);
    } else if (!app.liveConfig.StartupTray && !mode.tray) {
        OpenSettings(app);
    }
    if (mode.smokeTest) {
        OpenSettings(app);
        PostMessageW(app.host, WM_CLOSE, 0, 0);
    }

    RunMessageLoop(app);
    WTSUnRegisterSessionNotification(sessionWindow);
    return 0;
}

void Shutdown(App& app) {
    RemoveTrayIcon(app);
    if (app.settings.window) {
        DestroyWindow(app.settings.window);
        app.settings.window = nullptr;
    }
    SetCurrentApp(nullptr);
    FinalCleanup(app);
}

}  // namespace

int RunFernwick(HINSTANCE instance) {
    MakeProcessDpiAware();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;

    std::unique_ptr<App> app;
    int code = 0;
    bool selfTest = false;
    try {
        app = std::make_unique<App>();
        app->instance = instance;
        SetCurrentApp(app.get());

        const StartMode mode = ParseStartMode(ProcessArguments());
        selfTest = mode.selfTest;
        if (mode.selfTest) {
            code = RunSelfTest(mode.selfTestFolder);
            SetCurrentApp(nullptr);
            FinalCleanup(*app);
        } else {
            code = RunInteractive(*app, mode);
            if (code == -1) {  // a second instance
                SetCurrentApp(nullptr);
                FinalCleanup(*app);
                code = 0;
            } else {
                Shutdown(*app);
            }
        }
    } catch (...) {
        if (app) {
            RemoveTrayIcon(*app);
            SetCurrentApp(nullptr);
            FinalCleanup(*app);
            if (app->host) DestroyWindow(app->host);
        }
        app.reset();
        // The self-test runs from build and installation scripts, often where
        // nobody could answer a box (no display on a build agent): its exit
        // code is the whole report.
        if (!selfTest) {
            MessageBoxW(nullptr, L"Fernwick 启动失败：无法分配资源或读取配置。", L"Fernwick", MB_OK | MB_ICONERROR);
        }
        SetCurrentApp(nullptr);
        CoUninitialize();
        return 1;
    }
    app.reset();
    CoUninitialize();
    return code;
}

}  // namespace fw
