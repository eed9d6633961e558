#pragma once
// Publishes an image as a PNG file so that the target name either does not
// exist or holds a complete file: encode into a temporary file beside the
// target, then rename it onto the target with write-through.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "output/png_encoder.h"
#include "output/save_types.h"

namespace fw {

// The drive type (DRIVE_REMOTE, DRIVE_FIXED, ...) of a root such as "D:\".
using DriveTypeLookup = std::function<UINT(const std::wstring& root)>;

// What publishing asks of the system besides the files themselves; tests
// replace it to reach name clashes and network drives deterministically.
struct PublishSystem {
    std::function<DWORD()> tickCount;  // GetTickCount
    DriveTypeLookup driveType;         // GetDriveTypeW
    static PublishSystem Real();
};

// Never throws for file or encoder failures: they come back in the outcome
// with a message for the user. The calling thread must have COM.
SaveOutcome SavePngFile(const SaveRequest& request);
SaveOutcome SavePngFile(const SaveRequest& request, const PublishSystem& system);

// The user's message for a PNG file that could not be written into folder:
// creating it, writing it, or encoding, each with the system's error text.
std::wstring PngFileError(PngFileStep step, const std::wstring& folder, HRESULT hr);

// Moves a complete temporary file in the target's folder onto the target (or,
// with autoNumber, the first free numbered name) with write-through; fills
// outcome's published, uncertain, path and error. The temporary file stays
// where it was unless it was published.
void PublishTemporaryFile(const std::wstring& temporary, const std::wstring& target, bool replace, bool autoNumber,
                          const PublishSystem& system, SaveOutcome& outcome);

// target for n = 0; else target less its four-character extension, "_", n in
// at least three digits, the extension (shot.png, 7 -> shot_007.png).
std::wstring NumberedTargetPath(const std::wstring& target, int n);

// ".Fernwick-<pid>-<sequence>-<tick>-<attempt>.tmp"
std::wstring TemporaryFileName(DWORD processId, uint64_t sequence, DWORD tick, int attempt);

// A UNC path, or a path whose drive is a network drive. A move that failed
// there may still have happened, so its outcome is uncertain.
bool IsRemoteTarget(const std::wstring& path, const DriveTypeLookup& driveType);

}  // namespace fw
