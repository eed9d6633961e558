// Reads the built program files (the shipped 32-bit one and the 64-bit one the
// tests run) as data and checks what Windows, Explorer and the notices window
// take from them: the PE header, the process manifest, the version record, the
// icons, the notices text, and that no MinGW runtime DLL has to sit beside them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/unique_handle.h"
#include "res/resource_ids.h"
#include "support/test_support.h"

namespace {

struct ExeCase {
    const char* name;       // test-name suffix
    const wchar_t* envVar;  // holds the file's Windows path (set by CTest)
    WORD machine;
    WORD optionalMagic;
};

void PrintTo(const ExeCase& exe, std::ostream* out) { *out << exe.name; }

const ExeCase kExes[] = {
    {"Win32", L"FW_EXE32", IMAGE_FILE_MACHINE_I386, IMAGE_NT_OPTIONAL_HDR32_MAGIC},
    {"Win64", L"FW_EXE", IMAGE_FILE_MACHINE_AMD64, IMAGE_NT_OPTIONAL_HDR64_MAGIC},
};

// ---- PE headers, read from the raw bytes --------------------------------------
// Every read is bounds-checked, so a truncated or damaged file fails the test
// instead of crashing it.

template <class T>
bool ReadAt(const std::string& bytes, size_t offset, T& out) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, bytes.data() + offset, sizeof(T));
    return true;
}

struct PeHeaders {
    WORD machine = 0;
    WORD optionalMagic = 0;
    WORD subsystem = 0;
    IMAGE_DATA_DIRECTORY imports = {};
    std::vector<IMAGE_SECTION_HEADER> sections;
};

template <class OptionalHeader>
bool ReadOptionalHeader(const std::string& bytes, size_t offset, PeHeaders& pe) {
    OptionalHeader optional;
    if (!ReadAt(bytes, offset, optional)) return false;
    pe.subsystem = optional.Subsystem;
    if (optional.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_IMPORT)
        pe.imports = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    return true;
}

bool ParsePeHeaders(const std::string& bytes, PeHeaders& pe) {
    IMAGE_DOS_HEADER dos;
    if (!ReadAt(bytes, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0) return false;
    const size_t ntAt = static_cast<size_t>(dos.e_lfanew);
    DWORD signature = 0;
    IMAGE_FILE_HEADER file;
    if (!ReadAt(bytes, ntAt, signature) || signature != IMAGE_NT_SIGNATURE) return false;
    if (!ReadAt(bytes, ntAt + sizeof(DWORD), file)) return false;
    const size_t optionalAt = ntAt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);
    pe.machine = file.Machine;
    if (!ReadAt(bytes, optionalAt, pe.optionalMagic)) return false;
    const bool optionalRead =
        pe.optionalMagic == IMAGE_NT_OPTIONAL_HDR32_MAGIC   ? ReadOptionalHeader<IMAGE_OPTIONAL_HEADER32>(bytes, optionalAt, pe)
        : pe.optionalMagic == IMAGE_NT_OPTIONAL_HDR64_MAGIC ? ReadOptionalHeader<IMAGE_OPTIONAL_HEADER64>(bytes, optionalAt, pe)
                                                            : false;
    if (!optionalRead) return false;
    const size_t sectionsAt = optionalAt + file.SizeOfOptionalHeader;
    for (WORD i = 0; i < file.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section;
        if (!ReadAt(bytes, sectionsAt + i * sizeof(IMAGE_SECTION_HEADER), section)) return false;
        pe.sections.push_back(section);
    }
    return true;
}

// File offset of a relative virtual address, or SIZE_MAX when no section's
// file data holds it.
size_t FileOffsetOf(const PeHeaders& pe, DWORD rva) {
    for (const IMAGE_SECTION_HEADER& s : pe.sections) {
        if (rva >= s.VirtualAddress && rva - s.VirtualAddress < s.SizeOfRawData)
            return size_t{s.PointerToRawData} + (rva - s.VirtualAddress);
    }
    return SIZE_MAX;
}

// The names of the DLLs in the import directory, lower case. False when the
// directory cannot be walked to its terminating entry.
bool ImportedDlls(const std::string& bytes, const PeHeaders& pe, std::vector<std::string>& names) {
    if (pe.imports.VirtualAddress == 0) return true;
    size_t at = FileOffsetOf(pe, pe.imports.VirtualAddress);
    for (;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR entry;
        if (at == SIZE_MAX || !ReadAt(bytes, at, entry)) return false;
        if (entry.Name == 0) return true;
        const size_t nameAt = FileOffsetOf(pe, entry.Name);
        if (nameAt >= bytes.size()) return false;
        const size_t end = bytes.find('\0', nameAt);
        if (end == std::string::npos) return false;
        std::string name = bytes.substr(nameAt, end - nameAt);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        names.push_back(name);
    }
}

// ---- The version API, bound at run time ---------------------------------------
// The test suites do not link version.lib, so version.dll is loaded here.

struct VersionApi {
    using SizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using InfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

    fw::UniqueModule dll{LoadLibraryW(L"version.dll")};
    SizeFn getSize = dll ? reinterpret_cast<SizeFn>(GetProcAddress(dll.get(), "GetFileVersionInfoSizeW")) : nullptr;
    InfoFn getInfo = dll ? reinterpret_cast<InfoFn>(GetProcAddress(dll.get(), "GetFileVersionInfoW")) : nullptr;
    QueryFn query = dll ? reinterpret_cast<QueryFn>(GetProcAddress(dll.get(), "VerQueryValueW")) : nullptr;

    bool ok() const { return getSize && getInfo && query; }
};

// ---- Fixture: one built program file, loaded as an image resource -------------

class ExeFile : public ::testing::TestWithParam<ExeCase> {
protected:
    void SetUp() override {
        path_ = fwtest::EnvVar(GetParam().envVar);
        if (path_.empty()) GTEST_SKIP() << "environment variable for the " << GetParam().name << " build is not set";
        // A 32-bit image can be mapped this way into the 64-bit test process.
        module_.reset(LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module_) << "cannot load " << path_ << " as data, error " << GetLastError();
    }

    // The bytes of one resource; empty when it is missing.
    std::string_view Resource(LPCWSTR type, LPCWSTR name) const {
        HRSRC info = FindResourceW(module_.get(), name, type);
        if (!info) return {};
        HGLOBAL loaded = LoadResource(module_.get(), info);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (!data) return {};
        return {static_cast<const char*>(data), SizeofResource(module_.get(), info)};
    }

    std::wstring path_;
    fw::UniqueModule module_;
};

std::string CaseName(const ::testing::TestParamInfo<ExeCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Builds, ExeFile, ::testing::ValuesIn(kExes), CaseName);

TEST_P(ExeFile, IsAGuiProgramForItsProcessorWithoutMinGwRuntimeDlls) {
    const std::string bytes = fwtest::ReadFileBytes(path_);
    PeHeaders pe;
    ASSERT_TRUE(ParsePeHeaders(bytes, pe)) << "no valid PE headers in " << path_;
    EXPECT_EQ(pe.machine, GetParam().machine);
    EXPECT_EQ(pe.optionalMagic, GetParam().optionalMagic);
    EXPECT_EQ(pe.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

    // Everything is linked statically: a portable copy is the exe alone.
    std::vector<std::string> dlls;
    ASSERT_TRUE(ImportedDlls(bytes, pe, dlls)) << "import directory cannot be walked";
    ASSERT_NE(std::find(dlls.begin(), dlls.end(), "kernel32.dll"), dlls.end()) << "import walk found no kernel32.dll";
    const char* const runtimePrefixes[] = {"libstdc++", "libgcc_s_", "libwinpthread", "libssp", "libatomic", "libquadmath"};
    for (const std::string& dll : dlls) {
        for (const char* prefix : runtimePrefixes)
            EXPECT_NE(dll.rfind(prefix, 0), 0u) << "imports the MinGW runtime DLL " << dll;
    }
}

struct ActCtxTraits {
    static HANDLE Null() { return INVALID_HANDLE_VALUE; }
    static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ReleaseActCtx(h); }
};

BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR, LONG_PTR count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
BOOL CALLBACK CountLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD, LONG_PTR count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

TEST_P(ExeFile, CarriesExactlyOneProcessManifestWithTheProgramsSettings) {
    // A second manifest (a toolchain default beside ours) would leave it to
    // the loader which one applies.
    int names = 0, languages = 0;
    EnumResourceNamesW(module_.get(), RT_MANIFEST, CountName, reinterpret_cast<LONG_PTR>(&names));
    EnumResourceLanguagesW(module_.get(), RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID,
                           CountLanguage, reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(names, 1);
    EXPECT_EQ(languages, 1);

    const std::string_view manifest = Resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST 1";
    const char* const expected[] = {
        "name=\"Fernwick.Portable\"",
        "version=\"0.3.0.0\"",
        "<description>Fernwick lightweight screenshot utility</description>",
        ">true/pm</dpiAware>",
        ">PerMonitorV2, PerMonitor</dpiAwareness>",
        ">true</longPathAware>",
        "name=\"Microsoft.Windows.Common-Controls\"",
        "version=\"6.0.0.0\"",
        "level=\"asInvoker\"",
        "uiAccess=\"false\"",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
    };
    for (const char* text : expected) EXPECT_NE(manifest.find(text), std::string_view::npos) << "manifest lacks " << text;

    // The side-by-side parser must accept it: a malformed manifest stops the
    // program from starting at all.
    ACTCTXW context = {};
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path_.c_str();
    context.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    fw::Unique<HANDLE, ActCtxTraits> activation(CreateActCtxW(&context));
    EXPECT_TRUE(activation) << "activation context refused, error " << GetLastError();
}

TEST_P(ExeFile, CarriesTheVersionRecordExplorerShows) {
    const VersionApi api;
    ASSERT_TRUE(api.ok()) << "version.dll functions not found";
    DWORD ignored = 0;
    const DWORD size = api.getSize(path_.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version record, error " << GetLastError();
    std::vector<BYTE> block(size);
    ASSERT_TRUE(api.getInfo(path_.c_str(), 0, size, block.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(api.query(block.data(), L"\\", &value, &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    const DWORD expectedMs = MAKELONG(3, 0), expectedLs = MAKELONG(0, 0);  // 0.3.0.0
    EXPECT_EQ(fixed->dwFileVersionMS, expectedMs);
    EXPECT_EQ(fixed->dwFileVersionLS, expectedLs);
    EXPECT_EQ(fixed->dwProductVersionMS, expectedMs);
    EXPECT_EQ(fixed->dwProductVersionLS, expectedLs);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    ASSERT_TRUE(api.query(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_GE(length, 2 * sizeof(WORD));
    const auto* translation = static_cast<const WORD*>(value);
    EXPECT_EQ(translation[0], 0x0804);  // Chinese (Simplified, PRC)
    EXPECT_EQ(translation[1], 1200);    // Unicode

    struct StringCase {
        const wchar_t* key;
        const wchar_t* expected;
    };
    const StringCase strings[] = {
        {L"FileDescription", L"Fernwick portable screenshot utility"},
        {L"OriginalFilename", L"Fernwick.exe"},
        {L"ProductName", L"Fernwick"},
        {L"FileVersion", L"0.3.0"},
        {L"ProductVersion", L"0.3.0"},
    };
    for (const StringCase& c : strings) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\080404b0\\") + c.key;
        value = nullptr;
        length = 0;
        ASSERT_TRUE(api.query(block.data(), query.c_str(), &value, &length)) << "no string " << c.key;
        const auto* text = static_cast<const wchar_t*>(value);
        EXPECT_EQ(std::wstring(text, wcsnlen(text, length)), c.expected) << c.key;
    }
}

#pragma pack(push, 2)
// The icon directory of an RT_GROUP_ICON resource, followed by its entries.
struct GroupIconHeader {
    WORD reserved;
    WORD type;  // 1 for icons
    WORD count;
};
struct GroupIconEntry {
    BYTE width;  // 0 means 256
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    WORD id;  // the RT_ICON resource holding the image
};
#pragma pack(pop)
static_assert(sizeof(GroupIconHeader) == 6 && sizeof(GroupIconEntry) == 14);

TEST_P(ExeFile, IconGroupHoldsTheFourSizesAt32BitsPerPixel) {
    const std::string_view group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_FERNWICK));
    GroupIconHeader header;
    ASSERT_GE(group.size(), sizeof(header)) << "no icon group " << IDI_FERNWICK;
    std::memcpy(&header, group.data(), sizeof(header));
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(group.size(), sizeof(header) + header.count * sizeof(GroupIconEntry));

    std::vector<int> sizes;
    for (WORD i = 0; i < header.count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + sizeof(header) + i * sizeof(entry), sizeof(entry));
        const int side = entry.width == 0 ? 256 : entry.width;
        sizes.push_back(side);
        SCOPED_TRACE("icon " + std::to_string(side));
        EXPECT_EQ(entry.width, entry.height);
        EXPECT_EQ(entry.bitCount, 32);

        // The image itself must agree with its directory entry and load.
        const std::string_view image = Resource(RT_ICON, MAKEINTRESOURCEW(entry.id));
        ASSERT_EQ(image.size(), entry.bytesInRes);
        BITMAPINFOHEADER bitmap;
        ASSERT_GE(image.size(), sizeof(bitmap));
        std::memcpy(&bitmap, image.data(), sizeof(bitmap));
        EXPECT_EQ(bitmap.biBitCount, 32);
        EXPECT_EQ(bitmap.biWidth, side);
        EXPECT_EQ(bitmap.biHeight, 2 * side);  // colour and mask halves
        std::vector<BYTE> copy(image.begin(), image.end());
        fw::UniqueIcon icon(CreateIconFromResourceEx(copy.data(), static_cast<DWORD>(copy.size()), TRUE, 0x00030000,
                                                     side, side, LR_DEFAULTCOLOR));
        EXPECT_TRUE(icon) << "icon image does not load, error " << GetLastError();
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64}));
}

TEST_P(ExeFile, NoticesAreUtf8WithCrLfAndHoldTheLinkedLibrariesLicences) {
    const std::string_view notices = Resource(RT_RCDATA, MAKEINTRESOURCEW(IDR_NOTICES));
    ASSERT_FALSE(notices.empty()) << "no RCDATA " << IDR_NOTICES;

    // The window converts the whole resource: no byte-order mark to show, no
    // NUL to cut the text short, nothing that fails the conversion.
    EXPECT_NE(notices.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(notices.find('\0'), std::string_view::npos);
    EXPECT_GT(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, notices.data(), static_cast<int>(notices.size()),
                                  nullptr, 0),
              0)
        << "not valid UTF-8";

    for (size_t i = 0; i < notices.size(); ++i) {
        if (notices[i] == '\n') {
            ASSERT_TRUE(i > 0 && notices[i - 1] == '\r') << "bare LF at byte " << i;
        } else if (notices[i] == '\r') {
            ASSERT_TRUE(i + 1 < notices.size() && notices[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_TRUE(notices.ends_with("\r\n"));

    const char* const expected[] = {
        // libgcc and libstdc++: the exception in full and the complete GPL v3
        "libstdc++",
        "GCC RUNTIME LIBRARY EXCEPTION",
        "Version 3.1, 31 March 2009",
        "2. No Weakening of GCC Copyleft.",
        "GNU GENERAL PUBLIC LICENSE",
        "Version 3, 29 June 2007",
        "END OF TERMS AND CONDITIONS",
        // winpthreads: its copyright notice and the expat licence
        "Files: mingw-w64-libraries/winpthreads/*",
        "Copyright: 2011-2016 mingw-w64 project",
        "Permission is hereby granted, free of charge",
        // the C runtime: the project's ZPL notice and gdtoa's two licences
        "Copyright: 2009-2016 the mingw-w64 project",
        "Names of the copyright holders must not be used",
        "Copyright: 1997-2001 Lucent Technologies",
        "Copyright: 2004, 2005 David M. Gay",
    };
    for (const char* text : expected) EXPECT_NE(notices.find(text), std::string_view::npos) << "notices lack " << text;
}

}  // namespace
