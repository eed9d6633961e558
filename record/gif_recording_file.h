#pragma once
// The file side of a recording: a temporary file in the target's folder that
// a worker thread fills, frame by frame, from a bounded queue; published at
// the end with the same crash-safe rename as the PNG files, or deleted.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/unique_handle.h"
#include "output/png_file_publish.h"
#include "output/save_types.h"
#include "record/frame_queue.h"
#include "record/gif_frame_encoder.h"

namespace fw {

class GifRecordingFile {
public:
    // Creates the temporary file in folder, writes the GIF's header and starts
    // the worker. Throws std::runtime_error when the file cannot be made.
    GifRecordingFile(int32_t width, int32_t height, const std::wstring& folder, uint64_t sequence);
    // Stops the worker; a file never published is deleted.
    ~GifRecordingFile();
    GifRecordingFile(const GifRecordingFile&) = delete;
    GifRecordingFile& operator=(const GifRecordingFile&) = delete;

    // Whether a frame offered now would be dropped: the reader then counts a
    // drop without spending a screen read on it.
    bool QueueFull() const { return queue_.Full(); }
    // Hands a frame to the worker; false when it was dropped (and counted).
    bool Offer(ImagePtr frame, uint32_t timeMs);
    void CountDropped(uint32_t frames = 1) { dropped_.fetch_add(frames, std::memory_order_relaxed); }

    // Encodes what still waits, ends the file with the last image shown until
    // endMs and closes it. False when anything could not be written.
    bool Finish(uint32_t endMs);
    // After Finish: moves the file onto target (numbered when autoNumber).
    SaveOutcome Publish(const std::wstring& target, bool autoNumber, const PublishSystem& system);

    uint32_t Frames() const { return frames_.load(std::memory_order_relaxed); }
    uint32_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }
    uint64_t Bytes() const { return bytes_.load(std::memory_order_relaxed); }
    // The worker could not write or encode; the recording cannot go on.
    bool Failed() const { return failed_.load(std::memory_order_relaxed); }
    const std::wstring& TemporaryPath() const { return temporaryPath_; }

private:
    void Work();
    bool Write(std::vector<uint8_t>& bytes);
    void StopWorker();

    std::wstring temporaryPath_;
    UniqueHandle file_;
    bool published_ = false;
    std::vector<uint8_t> header_;  // before the encoder, which writes into it
    GifFrameEncoder encoder_;
    FrameQueue queue_;
    std::thread worker_;
    std::atomic<uint32_t> frames_{0};
    std::atomic<uint32_t> dropped_{0};
    std::atomic<uint64_t> bytes_{0};
    std::atomic<bool> failed_{false};
};

}  // namespace fw
