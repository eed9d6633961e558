/*
 * Runs the file writer, the screen capture and the settings code against a real folder and reports
 * the result as a number. RunSelfTest stops at the first failure, and its later saves depend on
 * the files left by the earlier ones. The codes name the checks but do not follow their order: 2,
 * 6, 7, 3, 4, 5.
 */
#include "app/self_test.h"

#include <windows.h>

#include "capture/display_snapshot.h"
#include "capture/image.h"
#include "capture/screen_capture.h"
#include "config/config.h"
#include "config/config_reader.h"
#include "config/config_writer.h"
#include "output/path_utils.h"
#include "output/png_file_publish.h"

namespace fw {
namespace {

// 37 × 23 with blue 7·x, green 11·y, red 123: every channel stays below 256
// and no two pixels are alike, so a transposed or shifted encoding shows.
ImagePtr SelfTestImage() {
    ImagePtr image = CreateImage(37, 23);
    for (int32_t y = 0; y < image->height; ++y) {
        uint8_t* row = image->Row(y);
        for (int32_t x = 0; x < image->width; ++x) {
            // Pixels are four bytes: blue, green, red, alpha. The largest values are 7 * 36 = 252
            // and 11 * 22 = 242, so the casts lose nothing.
            row[x * 4 + 0] = static_cast<uint8_t>(7 * x);
            row[x * 4 + 1] = static_cast<uint8_t>(11 * y);
            row[x * 4 + 2] = 123;
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

// A relative folder is taken from the current directory, as a user typing it
// expects; the extended-length file calls would not resolve it.
std::wstring FullPath(const std::wstring& path) {
    // Called with no buffer, this returns the size including the terminator, while the second call
    // returns the length without it. A second result of needed or more means the path no longer
    // fits, and the input is returned unchanged.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

}  // namespace

int RunSelfTest(const std::wstring& requestedFolder) {
    const std::wstring folder = FullPath(requestedFolder);
    // The result is not checked because the folder may already exist. If it cannot be created, the
    // first save fails and code 2 is returned.
    CreateDirectoryW(ExtendedLengthPath(folder).c_str(), nullptr);

    SaveRequest request;
    request.sequence = 1;
    request.image = SelfTestImage();
    request.target = JoinPath(folder, L"pattern.png");
    request.replace = false;
    request.autoNumber = true;
    const SaveOutcome first = SavePngFile(request);
    const SaveOutcome second = SavePngFile(request);
    // Both saves ask for the same target, so automatic numbering has to give the second one a
    // different path.
    if (!first.published || !second.published || first.path == second.path) return 2;

    request.autoNumber = false;
    // With neither numbering nor replacing allowed, a save onto the existing name has to be
    // refused; publishing it is the failure.
    if (SavePngFile(request).published) return 6;
    request.replace = true;
    if (!SavePngFile(request).published) return 7;

    const DisplaySnapshot snapshot = TakeDisplaySnapshot();
    const PixelRect& monitor = snapshot.monitors.front().rect;
    // A 64 × 48 area set 10 pixels in from the first monitor's corner. Adding the monitor's origin
    // matters because it can be negative: left -1920 gives -1910 to -1846.
    const PixelRect rect{monitor.left + 10, monitor.top + 10, monitor.left + 74, monitor.top + 58};
    SaveRequest desktop;
    desktop.sequence = 2;
    desktop.image = ComposeCapture(CaptureMonitors(snapshot, false, rect), rect, nullptr, 0, 0);
    desktop.target = JoinPath(folder, L"desktop.png");
    desktop.autoNumber = true;
    if (!SavePngFile(desktop).published) return 3;

    Config written;
    written.Folder = folder;
    const std::wstring iniPath = JoinPath(folder, L"roundtrip.ini");
    std::wstring error;
    if (!WriteConfigFile(written, iniPath, error)) return 4;
    const Config read = ReadConfigFile(iniPath);
    // Folder holds the path given for this run and Pattern its default, so both a changed and an
    // untouched setting must survive the round trip.
    if (read.Folder != written.Folder || read.Pattern != written.Pattern) return 5;
    return 0;
}

}  // namespace fw
