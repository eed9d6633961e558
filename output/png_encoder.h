#pragma once
// Encodes an image as a PNG file through the Windows Imaging Component.
#include <windows.h>

#include <string>

#include "capture/image.h"

namespace fw {

// Creates path exclusively (it must not exist) and writes image into it as a
// 32bppBGRA PNG at 96 dpi, flushed and closed. created is set as soon as the
// file exists on disk, so that the caller deletes it after a failure. Returns
// the first failing HRESULT, or S_OK. The calling thread must have COM.
HRESULT EncodePngToNewFile(const Image& image, const std::wstring& path, bool& created);

}  // namespace fw
