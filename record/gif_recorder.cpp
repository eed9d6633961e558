#include "record/gif_recorder.h"

#include <dwmapi.h>

#include <cstring>
#include <new>
#include <stdexcept>

#include "app/app.h"
#include "app/capture_task.h"
#include "app/host_ids.h"
#include "app/message_boxes.h"
#include "app/tray_icon.h"
#include "capture/cursor_compositing.h"
#include "capture/pixel_ops.h"
#include "capture/screen_bands.h"
#include "output/path_utils.h"
#include "output/save_job.h"
#include "record/frame_queue.h"
#include "record/gif_clipboard.h"
#include "record/record_text.h"
#include "record/record_windows.h"

namespace fw {

namespace {

constexpr uint32_t kAskBeforeCancelMs = 3000;

uint32_t Now() { return GetTickCount(); }

uint32_t ValidFps(int32_t fps) { return fps == 10 || fps == 20 || fps == 30 ? uint32_t(fps) : 15u; }

uint32_t ValidSeconds(int32_t seconds) { return seconds >= 5 && seconds <= 600 ? uint32_t(seconds) : 60u; }

// One read of the area into a new image charged to the pixel budget, the
// cursor drawn in when the settings ask for it; null when the screen could
// not be read this time (a secure desktop, a display being switched).
ImagePtr ReadFrame(App& app) {
    RecordState& r = app.record;
    const PixelRect& a = r.area;
    if (!r.read) r.read = std::make_unique<DibSurface>();
    if (!r.read->dc()) r.read->create(static_cast<int32_t>(a.Width()), static_cast<int32_t>(a.Height()));
    const bool hide = r.controlOverArea && r.control;
    if (hide) {
        ShowWindow(r.control, SW_HIDE);
        DwmFlush();
    }
    HDC screen = GetDC(nullptr);
    bool copied = false;
    if (screen) {
        copied = CopyScreenArea(r.read->dc(), screen, a);
        ReleaseDC(nullptr, screen);
    }
    if (hide) ShowWindow(r.control, SW_SHOWNOACTIVATE);
    if (!copied) return nullptr;
    ImagePtr image = r.frames.Take();
    std::memcpy(image->pixels.data(), r.read->bits(), image->pixels.size());
    ForceOpaque(image->pixels.data(), image->pixels.size() / 4);
    if (app.taskConfig.IncludeCursor) {
        UniqueIcon cursor(CopyCurrentCursor());
        if (cursor) {
            const POINT p = CursorPosition();
            DrawCursorIntoImage(*image, a, uint64_t(r.read->chargedBytes()), cursor.get(), p.x, p.y);
        }
    }
    return image;
}

void UpdateStatus(App& app) {
    RecordState& r = app.record;
    if (!r.file) return;
    ShowRecordStatus(app, RecordStatusText(r.clock.Elapsed(Now()), r.file->Frames(), r.file->Bytes(),
                                           r.file->Dropped(), r.clock.Paused()));
}

// Closes what the recording showed and holds; the file stays with the caller.
std::unique_ptr<GifRecordingFile> EndRecordingPhase(App& app) {
    RecordState& r = app.record;
    const bool wasRunning = r.running;
    CloseRecordWindows(app);
    if (wasRunning && app.escRegistered && UnregisterHotKey(app.host, HOTKEY_ID_CANCEL)) app.escRegistered = false;
    if (r.stopKeyRegistered) UnregisterHotKey(app.host, HOTKEY_ID_RECORD_STOP);
    std::unique_ptr<GifRecordingFile> file = std::move(r.file);
    r = RecordState{};
    return file;
}

}  // namespace

void StartRecording(App& app) {
    RecordState& r = app.record;
    r.area = app.selectionState.selection;
    app.modeToken = L"gif";
    app.resultRect = r.area;
    app.lastRegionRecorded = true;  // the last region stays what it was
    r.periodMs = 1000 / ValidFps(app.taskConfig.RecordFps);
    r.limitMs = ValidSeconds(app.taskConfig.RecordSeconds) * 1000;
    r.ticks = FrameTicks(r.periodMs);
    CloseOverlay(app);
    GetLocalTime(&app.captureTime);
    try {
        PatternValues values = ResultPatternValues(app);
        values.width = static_cast<int32_t>(r.area.Width());
        values.height = static_cast<int32_t>(r.area.Height());
        r.target = JoinPath(app.taskConfig.Folder, GifFileName(app.taskConfig.Pattern, values));
    } catch (const std::exception&) {
        EndTask(app);
        ShowInfo(L"文件名规则无效，无法录制 GIF。请在设置中修改文件名规则。");
        return;
    }
    try {
        r.file = std::make_unique<GifRecordingFile>(static_cast<int32_t>(r.area.Width()),
                                                    static_cast<int32_t>(r.area.Height()),
                                                    ParentDirectory(r.target), app.taskSequence);
    } catch (const std::exception&) {
        EndTask(app);
        ShowInfo(L"无法在保存目录中创建 GIF 文件。请检查保存目录后重试。");
        return;
    }
    // The queue's frames, the one being encoded, the one it is compared with and the one being read.
    r.frames = FramePool(static_cast<int32_t>(r.area.Width()), static_cast<int32_t>(r.area.Height()),
                         FrameQueueCapacity(uint64_t(r.area.Width()) * uint64_t(r.area.Height()) * 4) + 3);
    try {
        r.running = true;
        DwmFlush();  // the overlay must be off the screen before the first read
        if (!app.escRegistered) app.escRegistered = RegisterHotKey(app.host, HOTKEY_ID_CANCEL, MOD_NOREPEAT, VK_ESCAPE);
        // G started it from the selection; G again stops it. Without repeats, a
        // G still held from the start does not stop it at once.
        r.stopKeyRegistered = RegisterHotKey(app.host, HOTKEY_ID_RECORD_STOP, MOD_NOREPEAT, 'G') != FALSE;
        r.clock.Start(Now());
        OpenRecordWindows(app);
        OnRecordTick(app);  // the first frame shows the area as it was when recording began
    } catch (const std::exception&) {
        DiscardRecording(app);
        FailCapture(app);
    }
}

void OnRecordTick(App& app) {
    RecordState& r = app.record;
    if (!r.running || !r.file || r.asking || app.taskState != TaskState::Capturing) return;
    if (r.clock.Paused()) {
        UpdateStatus(app);
        return;
    }
    if (r.file->Failed()) {
        DiscardRecording(app);
        EndTask(app);
        ShowTrayBalloon(L"GIF 写入失败，录制已停止。请检查保存目录的可用空间。", true);
        return;
    }
    const uint32_t elapsed = r.clock.Elapsed(Now());
    if (elapsed >= r.limitMs) {
        StopRecording(app);
        EndTask(app);
        return;
    }
    const FrameTick tick = r.ticks.Next(elapsed);
    if (tick.missed > 0) r.file->CountDropped(tick.missed);
    if (tick.read && r.file->QueueFull()) {
        r.file->CountDropped();  // the encoder is behind: this frame is not read at all
    } else if (tick.read) {
        ImagePtr frame;
        try {
            frame = ReadFrame(app);
        } catch (const std::bad_alloc&) {
            // The pixel budget is full for now.
        }
        if (frame) {
            r.file->Offer(std::move(frame), elapsed);
        } else {
            r.file->CountDropped();
        }
    }
    UpdateStatus(app);
}

void OnRecordStopKey(App& app) {
    // A press queued behind the recording's end finds none: it must not start another.
    if (!app.record.running) return;
    DispatchCommand(app, CommandRecord, nullptr);
}

void OnRecordControlButton(App& app, int button) {
    RecordState& r = app.record;
    if (!r.running || r.asking) return;
    switch (button) {
        case 0:
            if (r.clock.Paused()) {
                r.clock.Resume(Now());
            } else {
                r.clock.Pause(Now());
            }
            RefreshRecordControl(app);
            UpdateStatus(app);
            break;
        case 1:
            StopRecording(app);
            EndTask(app);
            break;
        default:
            DiscardRecording(app);
            EndTask(app);
            break;
    }
}

void OnRecordEscape(App& app) {
    RecordState& r = app.record;
    if (!r.running || r.asking) return;
    if (r.clock.Elapsed(Now()) > kAskBeforeCancelMs) {
        // Time goes on while the question is open; frames are not read meanwhile.
        const uint64_t sequence = app.taskSequence;
        r.asking = true;
        const bool yes = AskYesNo(L"放弃本次录制？", r.control);
        if (app.taskSequence != sequence || !app.record.running) return;
        app.record.asking = false;
        app.record.ticks.Restart();  // no frame was read while the question was open, on purpose
        if (!yes) return;
    }
    DiscardRecording(app);
    EndTask(app);
}

void DiscardRecording(App& app) {
    std::unique_ptr<GifRecordingFile> file = EndRecordingPhase(app);
    file.reset();  // deletes the temporary file
}

void StopRecording(App& app) {
    if (!app.record.running) {
        app.record.startOnConfirm = false;
        return;
    }
    const uint32_t elapsed = app.record.clock.Elapsed(Now());
    const std::wstring target = app.record.target;
    std::unique_ptr<GifRecordingFile> file = EndRecordingPhase(app);
    if (!file) return;
    if (!file->Finish(elapsed)) {
        ShowTrayBalloon(L"GIF 写入失败，录制内容未保存。请检查保存目录的可用空间。", true);
        return;
    }
    const SaveOutcome outcome = file->Publish(target, true, PublishSystem::Real());
    if (!outcome.published) {
        ShowTrayBalloon(outcome.error, true);
        return;
    }
    app.lastSavedPath = outcome.path;
    std::wstring text = L"GIF 已保存：" + outcome.path;
    if (file->Dropped() > 0) text += L"\n录制时丢弃了 " + std::to_wstring(file->Dropped()) + L" 帧。";
    if (app.taskConfig.SaveMode == SaveModeCopyOnly) {
        text += CopyFileToClipboard(app.host, outcome.path) ? L"\n文件已复制到剪贴板，可直接粘贴。"
                                                            : L"\n剪贴板被占用，文件未能复制。";
    }
    ShowTrayBalloon(text, false);
}

}  // namespace fw
