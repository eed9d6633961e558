#include "ui/settings_window.h"

#include <string>

#include "app/app.h"

namespace fw {

// For now the window shows where the settings are kept; the editing controls
// come with the settings editor.
void OpenSettings(App& app) {
    if (!app.settings.window) {
        app.settings.window = CreateWindowExW(WS_EX_CONTROLPARENT, L"FernwickSettings", L"Fernwick 蕨影匣 · 设置",
                                       WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT, CW_USEDEFAULT, 520,
                                       160, nullptr, nullptr, app.instance, nullptr);
        if (!app.settings.window) return;
        const std::wstring text = L"配置文件：" + app.configPath;
        HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 16, 16, 470, 60,
                                     app.settings.window, nullptr, app.instance, nullptr);
        if (label && app.uiFont) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(app.uiFont.get()), TRUE);
    }
    ShowWindow(app.settings.window, SW_SHOWNORMAL);
    SetForegroundWindow(app.settings.window);
}

LRESULT CALLBACK SettingsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = CurrentApp();
    switch (message) {
        case WM_CLOSE: ShowWindow(window, SW_HIDE); return 0;
        case WM_DESTROY:
            if (app && app->settings.window == window) app->settings.window = nullptr;
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace fw
