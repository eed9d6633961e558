#include "scroll/scroll_capture.h"

#include <dwmapi.h>

#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/tray_icon.h"
#include "capture/pixel_ops.h"
#include "editor/editor_window.h"
#include "output/clipboard_action.h"
#include "output/save_job.h"
#include "pin/pin_window.h"
#include "scroll/status_window.h"

namespace fw {

namespace {

constexpr DWORD kSettleLimitMs = 500;

POINT Centre(const PixelRect& r) {
    return {static_cast<LONG>((int64_t(r.left) + r.right) / 2), static_cast<LONG>((int64_t(r.top) + r.bottom) / 2)};
}

bool Ours(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

void ReadArea(App& app, DibSurface& into) {
    ScrollCaptureState& s = app.scroll;
    const PixelRect& a = s.area;
    if (!into.dc()) into.create(static_cast<int32_t>(a.Width()), static_cast<int32_t>(a.Height()));
    const bool hide = s.statusOverArea && s.status;
    if (hide) ShowWindow(s.status, SW_HIDE);
    // A balloon raised meanwhile (a refused request, for one) would be read
    // into the page.
    const bool withdrew = WithdrawTrayBalloon(app);
    if (hide || withdrew) DwmFlush();
    HDC screen = GetDC(nullptr);
    if (!screen) throw std::runtime_error("GetDC");
    const BOOL copied = BitBlt(into.dc(), 0, 0, into.width(), into.height(), screen, a.left, a.top, SRCCOPY | CAPTUREBLT);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    if (hide) ShowWindow(s.status, SW_SHOWNOACTIVATE);
    if (!copied) throw std::runtime_error("BitBlt");
    ForceOpaque(into.bits(), size_t(into.width()) * size_t(into.height()));
}

bool SameReads(const std::unique_ptr<DibSurface>& a, const std::unique_ptr<DibSurface>& b) {
    return a && b && a->dc() && b->dc() && std::memcmp(a->bits(), b->bits(), a->stride() * size_t(a->height())) == 0;
}

FrameView ViewOf(const DibSurface& surface) {
    return {surface.bits(), surface.width(), surface.height(), surface.stride()};
}

std::optional<int32_t> ScrollBarPosition(const App& app) {
    if (!app.scroll.scrollBarWindow || !IsWindow(app.scroll.scrollBarWindow)) return std::nullopt;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS | SIF_RANGE;
    if (!GetScrollInfo(app.scroll.scrollBarWindow, SB_VERT, &info) || info.nMax <= info.nMin) return std::nullopt;
    return info.nPos;
}

// The window under the area's centre, raised so that the wheel reaches it
// also where only the focused window gets it.
void RaiseWindowUnderArea(App& app) {
    const POINT centre = Centre(app.scroll.area);
    HWND under = WindowFromPoint(centre);
    if (!under || Ours(under)) return;
    for (HWND w = under; w; w = GetParent(w)) {
        if (GetWindowLongPtrW(w, GWL_STYLE) & WS_VSCROLL) {
            app.scroll.scrollBarWindow = w;
            break;
        }
        if (!(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) break;
    }
    HWND root = GetAncestor(under, GA_ROOT);
    if (root && GetForegroundWindow() != root) SetForegroundWindow(root);
}

// The pointer outside the area after the first notch is the user's: heading
// for the status window or scrolling by hand. It is left alone then.
bool PointerOurs(const App& app, bool firstNotch) {
    if (firstNotch) return true;
    POINT p = {};
    GetCursorPos(&p);
    const PixelRect& a = app.scroll.area;
    return p.x >= a.left && p.x < a.right && p.y >= a.top && p.y < a.bottom;
}

void SendWheelNotch(App& app) {
    const POINT centre = Centre(app.scroll.area);
    SetCursorPos(centre.x, centre.y);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    SendInput(1, &input, sizeof(input));
}

// Hands the picture on as the task's result: to the save mode's output, or
// to the editor.
void FinishScrollCapture(App& app, bool annotate, const wchar_t* balloon) {
    if (!app.scroll.stitch) return;  // nothing read yet
    ImagePtr image;
    try {
        image = ComposeStitched(*app.scroll.stitch);
    } catch (const std::exception&) {
        FailCapture(app);
        return;
    }
    StopScrollCapture(app);
    DropClipboardAction(app);
    app.resultImage = image;
    app.taskState = TaskState::Result;
    if (balloon) ShowTrayBalloon(balloon, false);
    if (annotate) {
        OpenEditor(app, app.resultImage);  // the pins stay hidden while it is annotated
        return;
    }
    ShowPinsAfterCapture(app);
    OutputBySaveMode(app);
}

void AfterStitch(App& app, const StitchStep& step) {
    ScrollCaptureState& s = app.scroll;
    switch (step.outcome) {
        case StitchOutcome::Full:
            FinishScrollCapture(app, false, L"已达到最大高度，滚动截图已停止。");
            return;
        case StitchOutcome::Ambiguous:
            FinishScrollCapture(app, false, L"无法确定滚动距离，已停止并保留已拼接部分。");
            return;
        default: break;
    }
    if (step.move != 0) s.everMoved = true;
    // Without a notch of ours nothing was expected to move: no end is read into it.
    if (step.addedRows != 0) {
        s.idleSteps = 0;
    } else if (s.notches > 0) {
        ++s.idleSteps;
    }
    ShowScrollStatusRows(app, StitchedHeight(*s.stitch));
    if (s.idleSteps >= 2) {
        FinishScrollCapture(app, false, s.everMoved ? nullptr : L"窗口未滚动，结果只含当前区域。");
        return;
    }
    s.phase = ScrollPhase::Notch;
}

}  // namespace

void StartScrollCapture(App& app) {
    ScrollCaptureState& s = app.scroll;
    s.area = app.selectionState.selection;
    app.modeToken = L"scroll";
    app.resultRect = s.area;
    app.lastRegionRecorded = true;  // the last region stays what it was
    try {
        CloseOverlay(app);
        s.running = true;
        GetCursorPos(&s.savedCursor);
        DwmFlush();  // the overlay must be off the screen before looking under it
        RaiseWindowUnderArea(app);
        if (!app.escRegistered) app.escRegistered = RegisterHotKey(app.host, HOTKEY_ID_CANCEL, MOD_NOREPEAT, VK_ESCAPE);
        s.stitch = std::make_unique<StitchState>();
        s.read = std::make_unique<DibSurface>();
        s.candidate = std::make_unique<DibSurface>();
        s.stitched = std::make_unique<DibSurface>();
        s.candidateSettling = false;
        s.phase = ScrollPhase::FirstRead;
        s.phaseStart = GetTickCount();
        OpenScrollStatus(app);
    } catch (const std::exception&) {
        FailCapture(app);
    }
}

void OnScrollStep(App& app) {
    ScrollCaptureState& s = app.scroll;
    if (!s.running || app.taskState != TaskState::Capturing) return;
    try {
        if (s.phase == ScrollPhase::Notch) {
            if (PointerOurs(app, !s.everNotched)) {
                SendWheelNotch(app);
                s.everNotched = true;
                ++s.notches;
            }
            s.phase = ScrollPhase::Settle;
            s.phaseStart = GetTickCount();
            // The surfaces are kept between steps; only what they hold is stale.
            s.candidateSettling = false;
            return;
        }
        std::swap(s.candidate, s.read);
        ReadArea(app, *s.read);
        const bool stable = s.candidateSettling && SameReads(s.candidate, s.read);
        s.candidateSettling = true;
        // After a notch, a read equal to the last stitched one is the window
        // not having painted yet, until the time is up.
        const bool fresh = s.phase == ScrollPhase::FirstRead || !SameReads(s.read, s.stitched);
        if (!(stable && fresh) && GetTickCount() - s.phaseStart < kSettleLimitMs) return;
        if (s.phase == ScrollPhase::FirstRead) {
            StartStitch(*s.stitch, ViewOf(*s.read), ScrollBarPosition(app));
            std::swap(s.stitched, s.read);
            ShowScrollStatusRows(app, StitchedHeight(*s.stitch));
            s.phase = ScrollPhase::Notch;
            return;
        }
        const StitchStep step = StitchFrame(*s.stitch, ViewOf(*s.read), {s.notches, ScrollBarPosition(app)});
        std::swap(s.stitched, s.read);
        AfterStitch(app, step);
        s.notches = 0;
    } catch (const std::exception&) {
        FailCapture(app);
    }
}

void OnScrollStatusButton(App& app, int button) {
    if (!app.scroll.running) return;
    switch (button) {
        case ScrollStatusDone: FinishScrollCapture(app, false, nullptr); break;
        case ScrollStatusAnnotate: FinishScrollCapture(app, true, nullptr); break;
        default: CancelTask(app); break;
    }
}

void StopScrollCapture(App& app) {
    ScrollCaptureState& s = app.scroll;
    const bool wasRunning = s.running;
    CloseScrollStatus(app);
    if (wasRunning) {
        SetCursorPos(s.savedCursor.x, s.savedCursor.y);
        if (app.escRegistered && UnregisterHotKey(app.host, HOTKEY_ID_CANCEL)) app.escRegistered = false;
    }
    s = ScrollCaptureState{};
}

}  // namespace fw
