#include "pin/pin_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "app/app.h"
#include "app/message_boxes.h"
#include "pin/pin_geometry.h"
#include "pin/pin_keys.h"
#include "pin/pin_placement.h"

namespace fw {
namespace {

RECT PrimaryWorkArea() {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    }
    return info.rcWork;
}

uint64_t PinnedBytes(const PinState& pins) {
    uint64_t total = 0;
    for (const auto& pin : pins.list) {
        if (pin->image) total += PinPixelBytes(pin->image->width, pin->image->height);
    }
    return total;
}

void ApplyPinVisibility(const PinState& pins) {
    for (const auto& pin : pins.list) {
        if (pin->window) ShowWindow(pin->window, pin->visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

// The frame for a new pin: over where when that is known, else near the
// primary work area's corner at the size that fits it.
RECT FirstPinFrame(const Image& image, const PixelRect& where) {
    RECT insets = {0, 0, 0, 0};
    AdjustWindowRectEx(&insets, kPinStyle, FALSE, kPinExStyle);
    if (where.Empty()) {
        const RECT work = PrimaryWorkArea();
        const SIZE client = PinFirstClientSize(image.width, image.height, work);
        return {work.left + 20, work.top + 20, work.left + 20 + client.cx + insets.right - insets.left,
                work.top + 20 + client.cy + insets.bottom - insets.top};
    }
    std::vector<MonitorInfo> monitors;
    try {
        monitors = TakeDisplaySnapshot().monitors;
    } catch (const std::exception&) {
        // No layout to read: the primary's work area still holds the pin.
    }
    if (monitors.empty()) {
        const RECT work = PrimaryWorkArea();
        MonitorInfo primary;
        primary.rect = primary.work = PixelRect{work.left, work.top, work.right, work.bottom};
        monitors.push_back(primary);
    }
    const PinFrameInsets frame{-insets.left, -insets.top, insets.right, insets.bottom};
    const PixelRect r = PinWindowRect(where, image.width, image.height, PinWorkArea(where, monitors), frame);
    return {r.left, r.top, r.right, r.bottom};
}

// A tooltip over the whole pin with its usage, in place of a caption that
// would be cut at a large DPI. The pin owns it: it goes with the pin's window.
void AddPinTooltip(const App& app, HWND window) {
    HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                   app.instance, nullptr);
    if (!tooltip) return;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    // Transparent: a press or a wheel turn on the tip reaches the pin below it.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = const_cast<wchar_t*>(kPinUsageHint);
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DestroyPinWindow(PinWindow& pin) {
    if (!pin.window) return;
    const HWND window = pin.window;
    DestroyWindow(window);
    if (pin.window) {
        // Not destroyed (another thread's window, a refusing system): it must
        // at least stop pointing at a record that is about to go.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        pin.window = nullptr;
    }
}

}  // namespace

PinWindow* FindPin(const App& app, HWND window) {
    if (!window) return nullptr;
    for (const auto& pin : app.pins.list) {
        if (pin->window == window) return pin.get();
    }
    return nullptr;
}

bool CreatePin(App& app, const ImagePtr& image, const PixelRect& where) {
    if (!image) return false;
    const HWND owner = app.editor.window ? app.editor.window : app.host;
    if (!PinLimitsAllow(app.pins.list.size(), PinnedBytes(app.pins), PinPixelBytes(image->width, image->height))) {
        ShowInfo(L"最多保留 3 张贴图且合计不超过 64 MiB，请关闭旧贴图后重试。", owner);
        return false;
    }
    auto pin = std::make_unique<PinWindow>();
    pin->image = image;
    // Room in the list first: once the window exists, adding the record must not fail.
    app.pins.list.reserve(app.pins.list.size() + 1);

    const RECT frame = FirstPinFrame(*image, where);
    const HWND window = CreateWindowExW(kPinExStyle, kPinClass, kPinTitle, kPinStyle, frame.left, frame.top,
                                        frame.right - frame.left, frame.bottom - frame.top, app.host, nullptr,
                                        app.instance, pin.get());
    if (!window) {
        ShowInfo(L"无法创建贴图，当前图像仍保留。", owner);
        return false;
    }
    pin->window = window;
    app.pins.list.push_back(std::move(pin));
    // Creation keeps a captioned window within the system's tracking sizes;
    // the pin's own limits apply from now on, so a small picture keeps its size.
    SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    AddPinTooltip(app, window);
    SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    if (!app.pins.hiddenForCapture) ShowWindow(window, SW_SHOWNOACTIVATE);
    return true;
}

void ClosePin(App& app, PinWindow* pin) {
    auto& list = app.pins.list;
    const auto found = std::find_if(list.begin(), list.end(), [pin](const auto& p) { return p.get() == pin; });
    if (found == list.end()) return;
    DestroyPinWindow(**found);
    // Looked up again: destroying a window dispatches messages.
    list.erase(std::remove_if(list.begin(), list.end(), [pin](const auto& p) { return p.get() == pin; }), list.end());
}

void ToggleAllPins(App& app) {
    const bool anyVisible =
        std::any_of(app.pins.list.begin(), app.pins.list.end(), [](const auto& pin) { return pin->visible; });
    for (const auto& pin : app.pins.list) pin->visible = !anyVisible;
    // During a capture the change waits for the capture's end.
    if (!app.pins.hiddenForCapture) ApplyPinVisibility(app.pins);
}

void CloseAllPins(App& app) {
    // Taken out first, so that nothing reached while windows are destroyed
    // walks a list that is being emptied.
    const std::vector<std::unique_ptr<PinWindow>> closing = std::move(app.pins.list);
    app.pins.list.clear();
    for (const auto& pin : closing) DestroyPinWindow(*pin);
}

void HidePinsForCapture(App& app) {
    app.pins.hiddenForCapture = true;
    for (const auto& pin : app.pins.list) {
        if (pin->window) ShowWindow(pin->window, SW_HIDE);
    }
}

void ShowPinsAfterCapture(App& app) {
    app.pins.hiddenForCapture = false;
    ApplyPinVisibility(app.pins);
}

}  // namespace fw
