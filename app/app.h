#pragma once
// The one application object: every window, the tray icon, the configuration
// and the data of the one capture task. Window procedures reach it only through
// CurrentApp(), which is null outside its lifetime.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/delayed_capture.h"
#include "app/hotkey_manager.h"
#include "app/unique_handle.h"
#include "capture/display_snapshot.h"
#include "capture/fixed_region.h"
#include "capture/image.h"
#include "capture/screen_capture.h"
#include "config/config.h"
#include "editor/editor_state.h"
#include "output/clipboard_retry.h"
#include "output/save_job.h"
#include "overlay/overlay_window.h"
#include "overlay/selection_state.h"
#include "pin/pin_window.h"
#include "record/record_state.h"
#include "scroll/scroll_state.h"
#include "ui/coordinate_state.h"
#include "ui/settings_state.h"
#include "ui/window_scale.h"

namespace fw {

enum class TaskState : int { Idle = 0, Requested = 1, Capturing = 2, Result = 3 };

struct App {
    HINSTANCE instance = nullptr;

    HWND host = nullptr;
    HWND review = nullptr;
    HWND notices = nullptr;
    SettingsState settings;
    CoordinateState coordinates;
    EditorState editor;
    PinState pins;

    HICON trayIcon = nullptr;  // shared resource icon: never destroyed
    UniqueGdiObject uiFont;
    int systemDpi = 96;
    std::map<HWND, WindowScale> scales;  // windows built from created controls
    HWINEVENTHOOK foregroundHook = nullptr;
    std::unique_ptr<HotkeyManager> hotkeys;
    UniqueHandle instanceMutex;

    std::wstring configPath;
    bool configUnreadable = false;  // it existed at start but could not be read: ask before replacing it
    Config liveConfig;
    Config taskConfig;

    uint64_t taskSequence = 0;
    TaskState taskState = TaskState::Idle;
    std::wstring modeToken = L"region";
    HWND targetWindow = nullptr;
    DWORD targetProcess = 0;
    HWND rememberedForeground = nullptr;
    DWORD rememberedProcess = 0;
    bool presetFromFixed = false;
    bool reopenSettings = false;
    bool reactivateSettings = false;  // the settings window was in front when the capture was requested
    bool savedInTask = false;
    bool lastRegionRecorded = false;  // once per task; set from the start for a pin's output
    std::wstring lastSavedPath;
    std::wstring reviewStatus;
    std::wstring taskNote;  // how the capture ended, said once before the result's balloon
    bool uncertain = false;
    std::wstring uncertainPath;

    DisplaySnapshot snapshot;
    std::vector<MonitorCapture> captures;
    POINT cursorPosition = {};
    SYSTEMTIME captureTime = {};
    UniqueIcon cursorIcon;
    SelectionState selectionState;
    std::vector<OverlayWindowEntry> overlayWindows;
    ImagePtr resultImage;
    PixelRect resultRect;
    FixedRegion lastRegion;  // recorded after a result was saved or copied

    UniqueHandle saveThread;
    std::unique_ptr<SaveJob> saveJob;
    ClipboardPending clipboard;

    bool exitRequested = false;
    bool exitQuestionOpen = false;  // the exit question is open; the countdown waits
    bool saveDialogOpen = false;
    bool trayIconPresent = false;
    bool trayVersion4 = false;
    bool trayRetryRunning = false;
    bool trayBalloonShown = false;  // a balloon was raised and not withdrawn since (it may have timed out)
    UINT taskbarCreatedMessage = 0;
    std::wstring balloonFile;  // the file the last balloon reported saved; empty for other balloons

    // The delayed capture's countdown (TaskState Requested while it runs).
    UINT_PTR countdownTimer = 0;  // 0 when none runs
    UINT_PTR lastCountdownId = kFirstCountdownTimerId - 1;
    int32_t countdownRemaining = 0;
    int32_t countdownMode = 0;
    bool escRegistered = false;  // Esc is held as the global cancel hotkey

    ScrollCaptureState scroll;
    RecordState record;
};

App* CurrentApp();
void SetCurrentApp(App* app);

// Releases what start-up made, in the fixed order of the shutdown.
void FinalCleanup(App& app);

}  // namespace fw
