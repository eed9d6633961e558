#pragma once
// The clipboard as other programs see it: one that holds it open, and what
// a reader finds on it.
#include <windows.h>

#include <string>

#include "app/unique_handle.h"
#include "capture/image.h"
#include "test_support.h"

namespace fwtest {

// Another program that keeps the clipboard open until it is let go.
class ClipboardHolder {
public:
    ClipboardHolder();
    // The holder has the clipboard open.
    bool Holding() const;
    // Lets go and returns the holder's exit code.
    long LetGo();

private:
    fw::UniqueHandle ready_;
    fw::UniqueHandle stop_;
    Process process_;
};

// The clipboard's text, empty when there is none.
std::wstring ClipboardText();
// Width and height of the CF_DIB on the clipboard, 0 x 0 when there is none.
SIZE ClipboardDibSize();
void ClearClipboard();
// The 32-bit CF_DIB on the clipboard as a top-down image, null when there is
// none of that kind.
fw::ImagePtr ClipboardDibImage();

}  // namespace fwtest
