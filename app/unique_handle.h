/*
 * Ties Win32 handles to scopes. Unique holds one handle and leaves its null value, validity test
 * and closing call to a traits struct. The Scoped classes cover what needs a second value to be
 * given back, such as the window of a device context. None of them can be copied; a Unique can be
 * moved, which leaves its source empty.
 */
#pragma once
// Small owners for Win32 handles: each handle has exactly one owner that
// releases it, so failure paths need no clean-up code of their own.
#include <windows.h>

#include <utility>

namespace fw {

// Traits supplies static Null, Valid and Close; a new kind of handle needs just such a struct and
// an alias.
template <class T, class Traits>
class Unique {
public:
    Unique() = default;
    // Takes the handle over: the caller must neither close it nor give it to a second owner.
    explicit Unique(T value) : value_(value) {}
    ~Unique() { reset(); }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : value_(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    T get() const { return value_; }
    explicit operator bool() const { return Traits::Valid(value_); }
    // The caller has to close the returned handle, as the destructor now finds null.
    T release() { return std::exchange(value_, Traits::Null()); }
    // The new value is stored before the old one is closed. It must not be the handle already
    // held, which would be closed and kept.
    void reset(T value = Traits::Null()) {
        T old = std::exchange(value_, value);
        if (Traits::Valid(old)) Traits::Close(old);
    }

private:
    T value_ = Traits::Null();
};

struct KernelHandleTraits {
    static HANDLE Null() { return nullptr; }
    // Failure comes in two forms: CreateFileW returns INVALID_HANDLE_VALUE, CreateEventW null.
    // Both count as empty.
    static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct GdiObjectTraits {
    static HGDIOBJ Null() { return nullptr; }
    static bool Valid(HGDIOBJ h) { return h != nullptr; }
    // An object still selected into a DC cannot be deleted, so a ScopedSelect using it must end
    // first.
    static void Close(HGDIOBJ h) { DeleteObject(h); }
};
struct MemoryDcTraits {
    static HDC Null() { return nullptr; }
    static bool Valid(HDC h) { return h != nullptr; }
    // For contexts made with CreateCompatibleDC; one from GetDC has to go back through ReleaseDC.
    static void Close(HDC h) { DeleteDC(h); }
};
struct MenuTraits {
    static HMENU Null() { return nullptr; }
    static bool Valid(HMENU h) { return h != nullptr; }
    static void Close(HMENU h) { DestroyMenu(h); }
};
struct ModuleTraits {
    static HMODULE Null() { return nullptr; }
    static bool Valid(HMODULE h) { return h != nullptr; }
    // Gives back one LoadLibrary reference; a module from GetModuleHandleW does not belong here,
    // as it brings none.
    static void Close(HMODULE h) { FreeLibrary(h); }
};
struct IconTraits {
    static HICON Null() { return nullptr; }
    static bool Valid(HICON h) { return h != nullptr; }
    // For icons the program created; shared ones from LoadIconW must not be destroyed.
    static void Close(HICON h) { DestroyIcon(h); }
};
struct RegKeyTraits {
    static HKEY Null() { return nullptr; }
    static bool Valid(HKEY h) { return h != nullptr; }
    static void Close(HKEY h) { RegCloseKey(h); }
};

using UniqueHandle = Unique<HANDLE, KernelHandleTraits>;
using UniqueGdiObject = Unique<HGDIOBJ, GdiObjectTraits>;
using UniqueMemoryDc = Unique<HDC, MemoryDcTraits>;
using UniqueMenu = Unique<HMENU, MenuTraits>;
using UniqueModule = Unique<HMODULE, ModuleTraits>;
using UniqueIcon = Unique<HICON, IconTraits>;
using UniqueRegKey = Unique<HKEY, RegKeyTraits>;

// The screen's device context for one scope.
class ScopedScreenDc {
public:
    ScopedScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScopedScreenDc() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    ScopedScreenDc(const ScopedScreenDc&) = delete;
    ScopedScreenDc& operator=(const ScopedScreenDc&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_;
};

// A window's device context for one scope (GetDC / ReleaseDC).
class ScopedWindowDc {
public:
    explicit ScopedWindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedWindowDc() {
        // ReleaseDC needs the window given to GetDC and must run on the same thread.
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selects a GDI object into a DC and puts the previous one back at scope end.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~ScopedSelect() {
        // Null and HGDI_ERROR mean that nothing was selected, so there is nothing to put back. The
        // DC must still exist here.
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace fw
