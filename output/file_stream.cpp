/*
 * Carries out COM stream calls on one owned Win32 file handle. Reads, writes and seeks share that
 * handle's file position, so SetSize has to put it back after moving it. Write, SetSize, Commit
 * and CloseFile pass their failures through Note, which keeps the first one, so the owner can
 * still learn the file's error after the encoder has reported its own. CloseFile ends the use of
 * the file, while the object itself lives until its last Release.
 */
#include "output/file_stream.h"

#include <cstring>

#include "output/win32_hresult.h"

namespace fw {

namespace {
// After CloseFile the handle field is INVALID_HANDLE_VALUE, which Win32 would
// read as the current-process pseudo handle: refuse instead of passing it on.
constexpr HRESULT kClosedStream = static_cast<HRESULT>(0x80070006);  // ERROR_INVALID_HANDLE
}  // namespace

FileStream::~FileStream() {
    // A failure of this close goes unreported; an owner that needs to know calls CloseFile first.
    if (IsOpen()) CloseHandle(file_);
}

HRESULT FileStream::CloseFile() {
    if (!IsOpen()) return S_OK;
    const HANDLE file = file_;
    // Cleared before CloseHandle runs, so that neither a second call nor the destructor closes the
    // same handle value again, even when this close fails.
    file_ = INVALID_HANDLE_VALUE;
    return Note(CloseHandle(file) ? S_OK : LastErrorHresult());
}

HRESULT STDMETHODCALLTYPE FileStream::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IStream derives from the other two interfaces, so one pointer answers all three requests.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) || IsEqualIID(iid, IID_IStream)) {
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE FileStream::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE FileStream::Release() {
    // Work from the returned count: after delete this the member can no longer be read.
    const LONG count = InterlockedDecrement(&references_);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE FileStream::Read(void* buffer, ULONG size, ULONG* read) {
    if (!IsOpen()) return kClosedStream;
    DWORD got = 0;
    const BOOL ok = ReadFile(file_, buffer, size, &got, nullptr);
    const HRESULT failure = ok ? S_OK : LastErrorHresult();
    if (read) *read = got;
    if (!ok) return failure;
    // Fewer bytes than asked for means the end of the file: asking for 100 with 40 left gives
    // S_FALSE and a count of 40.
    return got < size ? S_FALSE : S_OK;
}

HRESULT STDMETHODCALLTYPE FileStream::Write(const void* buffer, ULONG size, ULONG* written) {
    if (!IsOpen()) return kClosedStream;
    DWORD put = 0;
    const BOOL ok = WriteFile(file_, buffer, size, &put, nullptr);
    const HRESULT failure = ok ? S_OK : LastErrorHresult();
    if (!ok) {
        if (written) *written = put;
        return Note(failure);
    }
    if (put < size) {
        // A short write (a disk that filled up): writing the rest says why,
        // so that the user reads the system's reason, not a stream code.
        DWORD more = 0;
        // With size 100 and put 60, this asks for the 40 bytes from offset 60. If they all arrive,
        // the call reports a normal full write.
        const BOOL again = WriteFile(file_, static_cast<const BYTE*>(buffer) + put, size - put, &more, nullptr);
        const HRESULT reason = again ? STG_E_WRITEFAULT : LastErrorHresult();
        put += more;
        if (written) *written = put;
        if (put < size) {
            // Note keeps the system's reason for FileFailure, while the encoder gets the plain
            // stream code.
            Note(reason);
            return STG_E_WRITEFAULT;
        }
    }
    if (written) *written = put;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FileStream::Seek(LARGE_INTEGER distance, DWORD origin, ULARGE_INTEGER* position) {
    if (!IsOpen()) return kClosedStream;
    // STREAM_SEEK_SET/CUR/END are FILE_BEGIN/CURRENT/END.
    LARGE_INTEGER moved = {};
    if (!SetFilePointerEx(file_, distance, &moved, origin)) return LastErrorHresult();
    if (position) position->QuadPart = static_cast<ULONGLONG>(moved.QuadPart);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FileStream::SetSize(ULARGE_INTEGER size) {
    if (!IsOpen()) return kClosedStream;
    // SetEndOfFile cuts or extends the file at the current position. The position is therefore
    // saved, moved to the new size and then restored; otherwise the next Write would land at the
    // new end.
    LARGE_INTEGER zero = {};
    LARGE_INTEGER current = {};
    if (!SetFilePointerEx(file_, zero, &current, FILE_CURRENT)) return Note(STG_E_WRITEFAULT);
    LARGE_INTEGER end = {};
    end.QuadPart = static_cast<LONGLONG>(size.QuadPart);
    if (!SetFilePointerEx(file_, end, nullptr, FILE_BEGIN)) return Note(STG_E_WRITEFAULT);
    if (!SetEndOfFile(file_)) return Note(STG_E_WRITEFAULT);
    SetFilePointerEx(file_, current, nullptr, FILE_BEGIN);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FileStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FileStream::Commit(DWORD) {
    if (!IsOpen()) return kClosedStream;
    return Note(FlushFileBuffers(file_) ? S_OK : STG_E_WRITEFAULT);
}

HRESULT STDMETHODCALLTYPE FileStream::Revert() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE FileStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE FileStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE FileStream::Stat(STATSTG* stat, DWORD) {
    if (!stat) return E_POINTER;
    std::memset(stat, 0, sizeof(*stat));
    stat->type = STGTY_STREAM;
    stat->grfMode = STGM_WRITE;
    // No name is ever returned, so the caller has nothing to free.
    if (!IsOpen()) return STG_E_READFAULT;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file_, &size)) return STG_E_READFAULT;
    stat->cbSize.QuadPart = static_cast<ULONGLONG>(size.QuadPart);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FileStream::Clone(IStream** clone) {
    if (clone) *clone = nullptr;
    return E_NOTIMPL;
}

}  // namespace fw
