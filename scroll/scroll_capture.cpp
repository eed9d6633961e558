#include "scroll/scroll_capture.h"

#include <dwmapi.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/tray_icon.h"
#include "capture/pixel_ops.h"
#include "capture/screen_bands.h"
#include "editor/editor_window.h"
#include "output/clipboard_action.h"
#include "output/save_job.h"
#include "pin/pin_window.h"
#include "scroll/status_window.h"

namespace fw {

namespace {

constexpr DWORD kSettleLimitMs = 500;
// A step that does not match is read again after these waits before the
// capture gives up: a slow window may still be painting.
constexpr DWORD kRetryWaitsMs[] = {150, 300, 600};
// Provisional rows that a later read showed differently, or rows that kept
// their place while the content moved, from which on the window is taken to
// paint late (a blinking caret stays below this).
constexpr int32_t kLatePaintRows = 8;
constexpr DWORD kQuietStepMs = 120, kQuietMaxMs = 960;

bool Later(DWORD now, DWORD tick) { return static_cast<LONG>(now - tick) >= 0; }

POINT Centre(const PixelRect& r) {
    return {static_cast<LONG>((int64_t(r.left) + r.right) / 2), static_cast<LONG>((int64_t(r.top) + r.bottom) / 2)};
}

bool Ours(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

void CopyScreen(HDC into, int32_t x, int32_t y, int32_t width, int32_t height) {
    HDC screen = GetDC(nullptr);
    if (!screen) throw std::runtime_error("GetDC");
    const bool copied = CopyScreenArea(into, screen, PixelRect{x, y, x + width, y + height});
    ReleaseDC(nullptr, screen);
    if (!copied) throw std::runtime_error("BitBlt");
}

// Whether the read still shows the status window where it stood.
bool ShowsStatus(const App& app, const DibSurface& read) {
    const ScrollCaptureState& s = app.scroll;
    RECT r = {};
    GetWindowRect(s.status, &r);
    const int32_t x0 = std::max<int32_t>(r.left, s.area.left), x1 = std::min<int32_t>(r.right, s.area.right);
    const int32_t y0 = std::max<int32_t>(r.top, s.area.top), y1 = std::min<int32_t>(r.bottom, s.area.bottom);
    if (x0 >= x1 || y0 >= y1) return false;
    const DibSurface& look = *s.statusLook;
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* a = read.bits() + size_t(y - s.area.top) * read.stride() + size_t(x0 - s.area.left) * 4;
        const uint8_t* b = look.bits() + size_t(y - r.top) * look.stride() + size_t(x0 - r.left) * 4;
        if (std::memcmp(a, b, size_t(x1 - x0) * 4) != 0) return false;
    }
    return true;
}

// Reads the area into `into`; false when the read cannot be used (the
// status window, hidden for it, was still on the screen).
bool ReadArea(App& app, DibSurface& into) {
    ScrollCaptureState& s = app.scroll;
    const PixelRect& a = s.area;
    if (!into.dc()) into.create(static_cast<int32_t>(a.Width()), static_cast<int32_t>(a.Height()));
    // A balloon raised meanwhile (a refused request, for one) would be read
    // into the page.
    if (WithdrawTrayBalloon(app)) DwmFlush();
    const bool hide = s.statusHiddenForReads && s.status;
    if (!hide) {
        CopyScreen(into.dc(), a.left, a.top, into.width(), into.height());
        ForceOpaque(into.bits(), size_t(into.width()) * size_t(into.height()));
        return true;
    }
    // The last resort: hidden for the read, and the read checked for it.
    RECT r = {};
    GetWindowRect(s.status, &r);
    if (!s.statusLook) s.statusLook = std::make_unique<DibSurface>();
    if (s.statusLook->width() != r.right - r.left || s.statusLook->height() != r.bottom - r.top) {
        s.statusLook->create(r.right - r.left, r.bottom - r.top);
    }
    CopyScreen(s.statusLook->dc(), r.left, r.top, s.statusLook->width(), s.statusLook->height());
    ForceOpaque(s.statusLook->bits(), size_t(s.statusLook->width()) * size_t(s.statusLook->height()));
    ShowWindow(s.status, SW_HIDE);
    bool gone = false;
    for (int attempt = 0; attempt < 8 && !gone; ++attempt) {
        if (attempt > 0) Sleep(15);
        DwmFlush();
        CopyScreen(into.dc(), a.left, a.top, into.width(), into.height());
        ForceOpaque(into.bits(), size_t(into.width()) * size_t(into.height()));
        gone = !ShowsStatus(app, into);
    }
    ShowWindow(s.status, SW_SHOWNOACTIVATE);
    return gone;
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
    RaiseScrollStatus(app);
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
// to the editor. The reason goes with it: before the one balloon that tells
// what was saved, or into the editor's title.
void FinishScrollCapture(App& app, bool annotate, ScrollEnd reason) {
    if (!app.scroll.stitch || !app.scroll.stitch->body) {  // nothing read yet
        CancelTask(app);
        return;
    }
    ImagePtr image;
    try {
        image = ComposeStitched(*app.scroll.stitch);
    } catch (const std::exception&) {
        FailCapture(app);
        return;
    }
    ShowScrollStatusRows(app, image->height);
    const std::wstring note = ScrollEndNote(reason, image->height);
    StopScrollCapture(app);
    DropClipboardAction(app);
    app.resultImage = image;
    app.taskState = TaskState::Result;
    if (annotate) {
        OpenEditor(app, app.resultImage);  // the pins stay hidden while it is annotated
        if (app.editor.window) SetWindowTextW(app.editor.window, (std::wstring(kEditorTitle) + L" · " + note).c_str());
        return;
    }
    app.taskNote = note;
    ShowPinsAfterCapture(app);
    OutputBySaveMode(app);
}

// One more read at the place of the last one confirms the rows that the
// last step brought, then the picture is handed on.
void EndAfterConfirming(App& app, ScrollEnd reason, bool annotate) {
    ScrollCaptureState& s = app.scroll;
    s.ending = reason;
    s.annotateAtEnd = annotate;
    s.phase = ScrollPhase::Confirm;
    s.phaseStart = s.lastChange = GetTickCount();
    s.candidateSettling = false;
}

void AfterStitch(App& app, const StitchStep& step) {
    ScrollCaptureState& s = app.scroll;
    const DWORD now = GetTickCount();
    // One late paint shows twice: as rows that kept their place, then as
    // provisional rows that the next read shows differently. It lengthens
    // the wait once.
    const bool latePaint = step.repaintedRows >= kLatePaintRows || step.unmovedRows >= kLatePaintRows;
    const bool lengthen = latePaint && !s.waitLengthened;
    if (lengthen) s.quietMs = std::min(std::max(s.quietMs * 2, kQuietStepMs), kQuietMaxMs);
    if (step.outcome != StitchOutcome::Ambiguous) s.waitLengthened = lengthen;
    if (step.outcome == StitchOutcome::Ambiguous) {
        if (s.retries < static_cast<int32_t>(std::size(kRetryWaitsMs))) {
            // Read the same step again, later; the window may be painting.
            s.readAfter = now + kRetryWaitsMs[s.retries++];
            s.quietMs = std::max(s.quietMs, kQuietStepMs);
            s.phaseStart = s.lastChange = s.readAfter;
            s.candidateSettling = false;
            return;
        }
        FinishScrollCapture(app, false, ScrollEnd::Ambiguous);
        return;
    }
    const int32_t notches = s.notches;
    s.notches = 0;
    s.retries = 0;
    if (step.outcome == StitchOutcome::Full) {
        ShowScrollStatusRows(app, StitchedHeight(*s.stitch));
        EndAfterConfirming(app, ScrollEnd::Full, false);
        return;
    }
    if (step.outcome == StitchOutcome::Moved && step.move != 0) s.everMoved = true;
    // Without a notch of ours nothing was expected to move: no end is read into it.
    if (step.addedRows != 0 || step.outcome == StitchOutcome::Blank) {
        s.idleSteps = 0;
    } else if (notches > 0) {
        ++s.idleSteps;
    }
    ShowScrollStatusRows(app, StitchedHeight(*s.stitch));
    if (s.idleSteps >= 2) {
        // The reads that found the end have confirmed every row.
        FinishScrollCapture(app, false, s.everMoved ? ScrollEnd::EndOfContent : ScrollEnd::NotScrolled);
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
        DWORD now = GetTickCount();
        if (s.phase == ScrollPhase::Notch) {
            if (PointerOurs(app, !s.everNotched)) {
                SendWheelNotch(app);
                s.everNotched = true;
                ++s.notches;
            }
            RaiseScrollStatus(app);
            s.phase = ScrollPhase::Settle;
            s.phaseStart = s.lastChange = now;
            // The surfaces are kept between steps; only what they hold is stale.
            s.candidateSettling = false;
            return;
        }
        if (s.retries > 0 && !Later(now, s.readAfter)) return;
        std::swap(s.candidate, s.read);
        if (!ReadArea(app, *s.read)) {
            s.candidateSettling = false;
            return;
        }
        now = GetTickCount();
        const bool same = s.candidateSettling && SameReads(s.candidate, s.read);
        if (!same) s.lastChange = now;
        s.candidateSettling = true;
        // Alike for the quiet time: a window that paints late has finished.
        const bool stable = same && now - s.lastChange >= s.quietMs;
        // After a notch, a read equal to the last stitched one is the window
        // not having painted yet, until the time is up.
        const bool fresh = s.phase != ScrollPhase::Settle || s.retries > 0 || !SameReads(s.read, s.stitched);
        if (!(stable && fresh) && now - s.phaseStart < kSettleLimitMs + s.quietMs) return;
        if (s.phase == ScrollPhase::FirstRead) {
            StartStitch(*s.stitch, ViewOf(*s.read), ScrollBarPosition(app));
            std::swap(s.stitched, s.read);
            ShowScrollStatusRows(app, StitchedHeight(*s.stitch));
            s.phase = ScrollPhase::Notch;
            return;
        }
        if (s.phase == ScrollPhase::Confirm) {
            StitchFrame(*s.stitch, ViewOf(*s.read), {0, ScrollBarPosition(app)});
            FinishScrollCapture(app, s.annotateAtEnd, s.ending);
            return;
        }
        const StitchStep step = StitchFrame(*s.stitch, ViewOf(*s.read), {s.notches, ScrollBarPosition(app)});
        if (step.outcome != StitchOutcome::Ambiguous) std::swap(s.stitched, s.read);
        AfterStitch(app, step);
    } catch (const std::exception&) {
        FailCapture(app);
    }
}

void OnScrollStatusButton(App& app, int button) {
    ScrollCaptureState& s = app.scroll;
    if (!s.running) return;
    if (button == ScrollStatusCancel) {
        CancelTask(app);
        return;
    }
    const bool annotate = button == ScrollStatusAnnotate;
    if (s.phase == ScrollPhase::FirstRead || !s.stitch || !s.stitch->body) {
        FinishScrollCapture(app, annotate, ScrollEnd::ByUser);
        return;
    }
    EndAfterConfirming(app, ScrollEnd::ByUser, annotate);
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
