#pragma once
// The state of one GIF recording, held by App. The task stays Capturing
// while it runs.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/unique_handle.h"
#include "capture/dib_surface.h"
#include "capture/pixel_rect.h"
#include "record/frame_pool.h"
#include "record/frame_ticks.h"
#include "record/gif_recording_file.h"
#include "record/recording_clock.h"

namespace fw {

struct RecordState {
    bool startOnConfirm = false;  // the selection was opened for a recording
    bool running = false;
    PixelRect area;
    HWND control = nullptr;          // the control window with its status line
    HWND frame = nullptr;            // the thin frame around the area
    bool controlOverArea = false;    // no room beside the area: hidden for every read
    UniqueGdiObject font;
    RecordingClock clock;
    uint32_t periodMs = 67;
    FrameTicks ticks;                // which timer ticks read, which periods went without a read
    uint32_t limitMs = 60000;
    std::wstring target;             // the wanted file; numbered on a clash
    std::unique_ptr<DibSurface> read;
    FramePool frames;                // what each read is copied into
    std::unique_ptr<GifRecordingFile> file;
    bool asking = false;             // the give-up question is open
    bool stopKeyRegistered = false;  // G is held as a global hotkey that stops and saves
};

}  // namespace fw
