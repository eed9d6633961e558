/*
 * Drives fw::FileStream through its IStream interface against real files and checks the returned
 * HRESULTs, the reported counts and positions, and the bytes left on disk. Open hands a new file
 * handle to a stream whose reference count starts at one, and each stream test releases it down to
 * zero. The last Release closes the file; since the handle shares nothing, the bytes are read back
 * after it or after CloseFile. The closing test covers the mapping from Win32 error codes to
 * HRESULTs, with which some of the stream's errors are compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "output/file_stream.h"
#include "output/win32_hresult.h"
#include "support/test_support.h"

namespace {

// A stream over a fresh file in a temporary folder, opened as the encoder
// opens its file (read-write, no sharing) unless told otherwise.
class FileStreamTest : public ::testing::Test {
protected:
    // The caller owns the one reference this returns. CREATE_NEW fails when the path exists, so a
    // test that writes the file first must pass OPEN_EXISTING.
    fw::FileStream* Open(DWORD access = GENERIC_READ | GENERIC_WRITE, DWORD disposition = CREATE_NEW) {
        const HANDLE file = CreateFileW(path_.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        return new fw::FileStream(file);
    }
    // True while some handle without sharing still has the file open.
    bool FileLocked() const {
        // The probe also refuses sharing, so it fails while another handle is open. It is closed
        // again at once, or it would itself lock the file for the next call. A failure other than
        // a sharing violation, such as a missing file, counts as not locked.
        const HANDLE probe = CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
        CloseHandle(probe);
        return false;
    }
    static uint64_t Position(IStream* stream) {
        ULARGE_INTEGER position = {};
        EXPECT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position), S_OK);
        return position.QuadPart;
    }
    static uint64_t Size(IStream* stream) {
        STATSTG stat = {};
        EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
        return stat.cbSize.QuadPart;
    }

    // Must stay declared before path_, whose initialiser uses it: members are initialised in
    // declaration order.
    fwtest::TempDir dir_;
    std::wstring path_ = dir_ / L"stream.bin";
};

LARGE_INTEGER Distance(LONGLONG value) {
    LARGE_INTEGER distance;
    distance.QuadPart = value;
    return distance;
}

TEST_F(FileStreamTest, QueryInterfaceGivesTheStreamForItsThreeInterfacesOnly) {
    IStream* stream = Open();
    struct Case {
        const char* name;
        const IID& iid;
        HRESULT expected;
    };
    const Case cases[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"ISequentialStream", IID_ISequentialStream, S_OK},
        {"IStream", IID_IStream, S_OK},
        {"IStorage", IID_IStorage, E_NOINTERFACE},
        {"IPersistStream", IID_IPersistStream, E_NOINTERFACE},
        {"IMarshal", IID_IMarshal, E_NOINTERFACE},
    };
    // Starts at the reference from Open and reaches 4 after the three grants. The AddRef below
    // must then return 5, the loop sees Release return 4, 3, 2 and 1, and the last call returns 0.
    ULONG references = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* object = reinterpret_cast<void*>(uintptr_t(0x1234));  // must be cleared on refusal
        EXPECT_EQ(stream->QueryInterface(c.iid, &object), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(object, static_cast<void*>(stream));
            ++references;
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
    EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
    // The count went up once per granted interface and never for a refusal.
    EXPECT_EQ(stream->AddRef(), references + 1);
    for (ULONG left = references; left > 0; --left) EXPECT_EQ(stream->Release(), left);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST_F(FileStreamTest, LastReleaseClosesTheFile) {
    IStream* stream = Open();
    EXPECT_EQ(stream->AddRef(), 2u);
    EXPECT_EQ(stream->Release(), 1u);
    EXPECT_TRUE(FileLocked());
    EXPECT_EQ(stream->Release(), 0u);
    // Probes the file by its path, because the stream pointer may no longer be used after the last
    // Release.
    EXPECT_FALSE(FileLocked());
}

// CloseFile ends the use of the file but not the life of the object: the reference from Open is
// still held and has to be released.
TEST_F(FileStreamTest, CloseFileClosesAtOnceAndLaterCallsFailCleanly) {
    fw::FileStream* stream = Open();
    ASSERT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    EXPECT_EQ(stream->CloseFile(), S_OK);
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_FALSE(FileLocked());
    EXPECT_EQ(fwtest::ReadFileBytes(path_), "abc");

    char buffer[4];
    ULONG count = 99;
    EXPECT_TRUE(FAILED(stream->Read(buffer, 4, &count)));
    EXPECT_TRUE(FAILED(stream->Write("x", 1, nullptr)));
    EXPECT_TRUE(FAILED(stream->Seek(Distance(0), STREAM_SEEK_SET, nullptr)));
    EXPECT_TRUE(FAILED(stream->Commit(STGC_DEFAULT)));
    STATSTG stat;
    // Stat has a fixed storage error for a closed file, so its code is compared exactly; the calls
    // above are only required to fail.
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), STG_E_READFAULT);
    EXPECT_EQ(stream->CloseFile(), S_OK);  // closing twice is harmless
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_EQ(fwtest::ReadFileBytes(path_), "abc");
}

TEST_F(FileStreamTest, WriteSeekAndReadMoveThroughTheFile) {
    IStream* stream = Open();
    ULONG count = 0;
    EXPECT_EQ(stream->Write("hello world", 11, &count), S_OK);
    EXPECT_EQ(count, 11u);
    EXPECT_EQ(stream->Write("", 0, nullptr), S_OK);

    ULARGE_INTEGER position = {};
    EXPECT_EQ(stream->Seek(Distance(0), STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 0u);
    char buffer[32] = {};
    EXPECT_EQ(stream->Read(buffer, 5, &count), S_OK);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // A read that reaches the end early is not an error, just short.
    EXPECT_EQ(stream->Read(buffer, sizeof(buffer), &count), S_FALSE);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(std::string(buffer, 6), " world");
    // At the very end nothing is left to read, which gives the same S_FALSE; the count pointer may
    // be null.
    EXPECT_EQ(stream->Read(buffer, 1, nullptr), S_FALSE);

    // With 11 bytes in the file, -3 from the end is 8, -2 from there is 6, and +4 gives 10.
    EXPECT_EQ(stream->Seek(Distance(-3), STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 8u);
    EXPECT_EQ(stream->Seek(Distance(-2), STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 6u);
    EXPECT_EQ(stream->Seek(Distance(4), STREAM_SEEK_CUR, nullptr), S_OK);
    EXPECT_EQ(Position(stream), 10u);
    // Beyond the end is a legal position; before the start is not.
    EXPECT_EQ(stream->Seek(Distance(5000000000LL), STREAM_SEEK_SET, &position), S_OK);
    // 5000000000 does not fit 32 bits, so both halves of the offset must be passed on.
    EXPECT_EQ(position.QuadPart, 5000000000ull);
    const HRESULT negative = stream->Seek(Distance(-1), STREAM_SEEK_SET, &position);
    EXPECT_TRUE(FAILED(negative));
    EXPECT_EQ(HRESULT_FACILITY(negative), FACILITY_WIN32);
    EXPECT_EQ(stream->Release(), 0u);
    // The seek far past the end wrote nothing, so the file keeps its 11 bytes.
    EXPECT_EQ(fwtest::ReadFileBytes(path_), "hello world");
}

TEST_F(FileStreamTest, SetSizeChangesTheLengthButNotThePosition) {
    IStream* stream = Open();
    ASSERT_EQ(stream->Write("0123456789", 10, nullptr), S_OK);
    ASSERT_EQ(stream->Seek(Distance(4), STREAM_SEEK_SET, nullptr), S_OK);
    ULARGE_INTEGER size;
    size.QuadPart = 100;
    EXPECT_EQ(stream->SetSize(size), S_OK);
    EXPECT_EQ(Size(stream), 100u);
    // Position 4 must hold both when the file grows to 100 bytes and when it shrinks to 2, where
    // it lies beyond the end.
    EXPECT_EQ(Position(stream), 4u);
    size.QuadPart = 2;
    EXPECT_EQ(stream->SetSize(size), S_OK);
    EXPECT_EQ(Size(stream), 2u);
    EXPECT_EQ(Position(stream), 4u);
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_EQ(fwtest::ReadFileBytes(path_), "01");
}

TEST_F(FileStreamTest, StatReportsAWritableStreamOfTheFileSizeWithoutName) {
    IStream* stream = Open();
    ASSERT_EQ(stream->Write("12345", 5, nullptr), S_OK);
    // A caller that asks for a name with STATFLAG_DEFAULT gets null as well, so neither flag
    // leaves it a string to free.
    for (DWORD flag : {DWORD(STATFLAG_DEFAULT), DWORD(STATFLAG_NONAME)}) {
        STATSTG stat;
        std::memset(&stat, 0xA5, sizeof(stat));  // everything must be cleared
        // ASSERT, since after a failure the fields below could still hold the fill pattern.
        ASSERT_EQ(stream->Stat(&stat, flag), S_OK);
        EXPECT_EQ(stat.pwcsName, nullptr);
        EXPECT_EQ(stat.type, DWORD(STGTY_STREAM));
        EXPECT_EQ(stat.cbSize.QuadPart, 5u);
        EXPECT_EQ(stat.grfMode, DWORD(STGM_WRITE));
        EXPECT_EQ(stat.mtime.dwLowDateTime, 0u);
        EXPECT_EQ(stat.grfLocksSupported, 0u);
        EXPECT_TRUE(IsEqualCLSID(stat.clsid, CLSID_NULL));
        EXPECT_EQ(stat.grfStateBits, 0u);
    }
    EXPECT_EQ(stream->Stat(nullptr, STATFLAG_NONAME), E_POINTER);
    EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST_F(FileStreamTest, UnsupportedOperationsAreNotImplemented) {
    IStream* stream = Open();
    ULARGE_INTEGER offset = {};
    ULARGE_INTEGER length;
    length.QuadPart = 1;
    EXPECT_EQ(stream->CopyTo(stream, length, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(stream->Revert(), E_NOTIMPL);
    EXPECT_EQ(stream->LockRegion(offset, length, LOCK_WRITE), E_NOTIMPL);
    EXPECT_EQ(stream->UnlockRegion(offset, length, LOCK_WRITE), E_NOTIMPL);
    // Starts out non-null so that the refusal can be seen to clear it.
    IStream* clone = stream;
    EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST_F(FileStreamTest, FileErrorsComeBackAsWin32Results) {
    fwtest::WriteFileBytes(path_, "content");
    {
        // Writing and resizing through a handle that may only read.
        IStream* stream = Open(GENERIC_READ, OPEN_EXISTING);
        // A count that is not zero beforehand shows that the failed write resets it.
        ULONG count = 99;
        EXPECT_EQ(stream->Write("x", 1, &count), fw::HresultFromWin32(ERROR_ACCESS_DENIED));
        EXPECT_EQ(count, 0u);
        ULARGE_INTEGER size;
        size.QuadPart = 1;
        // Resizing reports a storage error instead of the mapped Win32 code that Write returns.
        EXPECT_EQ(stream->SetSize(size), STG_E_WRITEFAULT);
        // Needed before the next block: the handle shares nothing, so a second open would fail
        // while this one lives.
        EXPECT_EQ(stream->Release(), 0u);
    }
    {
        // Reading through a handle that may only write.
        IStream* stream = Open(GENERIC_WRITE, OPEN_EXISTING);
        char buffer[8];
        EXPECT_EQ(stream->Read(buffer, sizeof(buffer), nullptr), fw::HresultFromWin32(ERROR_ACCESS_DENIED));
        EXPECT_EQ(stream->Release(), 0u);
    }
    EXPECT_EQ(fwtest::ReadFileBytes(path_), "content");
}

// A code goes into the low 16 bits under 0x8007: ERROR_FILE_EXISTS is 80, or 0x50, and gives
// 0x80070050. A value that is already a failing HRESULT passes through unchanged.
TEST(Win32Hresult, MapsWin32CodesAndNeverTurnsAFailureIntoSuccess) {
    EXPECT_EQ(fw::HresultFromWin32(ERROR_FILE_EXISTS), static_cast<HRESULT>(0x80070050));
    EXPECT_EQ(fw::HresultFromWin32(ERROR_ALREADY_EXISTS), static_cast<HRESULT>(0x800700B7));
    EXPECT_EQ(fw::HresultFromWin32(0x12345), static_cast<HRESULT>(0x80072345));  // low 16 bits only
    EXPECT_EQ(fw::HresultFromWin32(0), S_OK);
    EXPECT_EQ(fw::HresultFromWin32(DWORD(E_OUTOFMEMORY)), E_OUTOFMEMORY);  // already an HRESULT
    SetLastError(ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(fw::LastErrorHresult(), static_cast<HRESULT>(0x80070003));
    SetLastError(0);
    // A last error of zero becomes E_FAIL here, whereas HresultFromWin32(0) above is S_OK: a
    // caller reporting a failure must not get success back.
    EXPECT_EQ(fw::LastErrorHresult(), E_FAIL);
}

}  // namespace
