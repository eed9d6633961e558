#pragma once
// Win32 error codes as HRESULTs for the COM-facing file code.
#include <windows.h>

namespace fw {

// The code as an HRESULT: 0x8007xxxx for a positive Win32 code, else unchanged.
inline HRESULT HresultFromWin32(DWORD code) {
    return static_cast<LONG>(code) > 0 ? static_cast<HRESULT>(0x80070000u | (code & 0xFFFFu))
                                       : static_cast<HRESULT>(code);
}

// For a call that has just failed: its last error as an HRESULT. A failing call
// that left no last error must still read as a failure, never as S_OK.
inline HRESULT LastErrorHresult() {
    const HRESULT hr = HresultFromWin32(GetLastError());
    return FAILED(hr) ? hr : E_FAIL;
}

}  // namespace fw
