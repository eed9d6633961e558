/*
 * Runs the GIF encoder on a worker thread that takes frames from a queue and writes the bytes to a
 * temporary file. The recording side offers frames and reads atomic counters; encoder and file are
 * the worker's until it is joined. Finish joins it and writes the tail, then Publish moves the
 * closed file to its target.
 */
#include "record/gif_recording_file.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "output/path_utils.h"

namespace fw {

namespace {
constexpr int kTemporaryAttempts = 100;

// CREATE_NEW refuses a name already taken, and only that error leads to another attempt; others,
// such as a missing folder, end the loop at once.
UniqueHandle CreateTemporary(const std::wstring& folder, uint64_t sequence, std::wstring& path) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        path = JoinPath(folder, TemporaryFileName(GetCurrentProcessId(), sequence, GetTickCount(), attempt));
        UniqueHandle file(CreateFileW(ExtendedLengthPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return file;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    path.clear();
    throw std::runtime_error("gif file");
}

}  // namespace

GifRecordingFile::GifRecordingFile(int32_t width, int32_t height, const std::wstring& folder, uint64_t sequence)
    : encoder_(width, height, header_), queue_(FrameQueueCapacity(uint64_t(width) * uint64_t(height) * 4)) {
    // The encoder is made before the file exists, so that a bad size leaves nothing behind.
    file_ = CreateTemporary(folder, sequence, temporaryPath_);
    // No destructor runs when a constructor throws, so the file is removed here. It was opened
    // without sharing, so the handle must be closed before the delete.
    if (!Write(header_)) {
        file_.reset();
        DeleteFileW(ExtendedLengthPath(temporaryPath_).c_str());
        throw std::runtime_error("gif file");
    }
    worker_ = std::thread([this] { Work(); });
}

GifRecordingFile::~GifRecordingFile() {
    // The worker has to be let out of Pop before the join, or the join would never return. After
    // Finish the thread is already joined and StopWorker does nothing.
    queue_.Abandon();
    StopWorker();
    file_.reset();
    if (!published_ && !temporaryPath_.empty()) DeleteFileW(ExtendedLengthPath(temporaryPath_).c_str());
}

void GifRecordingFile::StopWorker() {
    if (worker_.joinable()) worker_.join();
}

// WriteFile may take fewer bytes than asked, so the loop resumes at done. Clearing on success lets
// the worker reuse one buffer without writing the same bytes twice.
bool GifRecordingFile::Write(std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file_.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
        bytes_.fetch_add(written, std::memory_order_relaxed);
    }
    bytes.clear();
    return true;
}

void GifRecordingFile::Work() {
    std::vector<uint8_t> out;
    QueuedFrame frame;
    while (queue_.Pop(frame)) {
        if (failed_.load(std::memory_order_relaxed)) {
            frame.image.reset();
            continue;  // the queue is drained so that nothing stays charged
        }
        try {
            encoder_.AddFrame(frame.image, frame.timeMs, out);
            if (!Write(out)) failed_.store(true);
        } catch (const std::exception&) {
            failed_.store(true);
        }
        // Let go before Pop can wait; the encoder may still hold the image for its next
        // comparison.
        frame.image.reset();
        frames_.fetch_add(1, std::memory_order_relaxed);
    }
}

bool GifRecordingFile::Offer(ImagePtr frame, uint32_t timeMs) {
    if (queue_.TryPush({std::move(frame), timeMs})) return true;
    CountDropped();
    return false;
}

bool GifRecordingFile::Finish(uint32_t endMs) {
    queue_.Close();
    StopWorker();
    // With the worker joined, failed_ is final and this thread alone uses the encoder and the
    // file.
    if (failed_.load()) return false;
    std::vector<uint8_t> out;
    try {
        encoder_.Finish(endMs, out);
    } catch (const std::exception&) {
        return false;
    }
    const bool written = Write(out);
    // Closed even after a failed write, and by hand because UniqueHandle would not report a failed
    // close; release() prevents a second close.
    const bool closed = CloseHandle(file_.release()) != 0;
    return written && closed;
}

SaveOutcome GifRecordingFile::Publish(const std::wstring& target, bool autoNumber, const PublishSystem& system) {
    SaveOutcome outcome;
    PublishTemporaryFile(temporaryPath_, target, false, autoNumber, system, outcome);
    // When publishing fails this stays false, so the destructor deletes the temporary file.
    published_ = outcome.published;
    return outcome;
}

}  // namespace fw
