#pragma once
// Encodes an image as a PNG file through the Windows Imaging Component.
#include <windows.h>

#include <string>

#include "capture/image.h"

namespace fw {

// Where writing a PNG file failed: the file could not be created, the
// encoder failed, or writing, flushing or closing the file failed.
enum class PngFileStep { None, Create, Encode, Write };

// Creates path exclusively (it must not exist) and writes image into it as a
// 32bppBGRA PNG at 96 dpi, flushed and closed. created is set as soon as the
// file exists on disk, so that the caller deletes it after a failure. Returns
// the first failing HRESULT, or S_OK, and tells in failedStep (when given)
// which step failed. The calling thread must have COM.
HRESULT EncodePngToNewFile(const Image& image, const std::wstring& path, bool& created,
                           PngFileStep* failedStep = nullptr);

}  // namespace fw
