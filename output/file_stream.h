#pragma once
// An IStream over one Win32 file handle: the output stream handed to the PNG
// encoder. Only the operations an encoder needs do real work.
#include <windows.h>
#include <objidl.h>

namespace fw {

class FileStream final : public IStream {
public:
    // Takes ownership of file; the new stream holds one reference.
    explicit FileStream(HANDLE file) : file_(file) {}
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Closes the file now, so that a failing close can be reported; S_OK or
    // the close's Win32 error. The handle counts as closed either way.
    HRESULT CloseFile();
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    // The first failure of a write, size change, flush or close of the file,
    // or S_OK: the encoder's error is then the file's, not the encoding's,
    // and the encoder may report it as a failure of its own ("Call failed").
    HRESULT FileFailure() const { return fileFailure_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // ISequentialStream
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) override;
    // IStream
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER distance, DWORD origin, ULARGE_INTEGER* position) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override;

private:
    ~FileStream();  // only the last Release frees the object

    HRESULT Note(HRESULT hr) {
        if (FAILED(hr) && SUCCEEDED(fileFailure_)) fileFailure_ = hr;
        return hr;
    }

    volatile LONG references_ = 1;
    HANDLE file_;
    HRESULT fileFailure_ = S_OK;
};

}  // namespace fw
