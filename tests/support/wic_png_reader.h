#pragma once
// Decodes a PNG file with the Windows Imaging Component, for checking what
// the program wrote. The calling thread must have COM.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fwtest {

struct DecodedPng {
    HRESULT hr = E_FAIL;  // S_OK only when every pixel could be decoded
    bool isPng = false;   // the decoder's container format is PNG
    UINT width = 0;
    UINT height = 0;
    double dpiX = 0;
    double dpiY = 0;
    std::vector<uint8_t> bgra;  // top-down, stride width × 4
};

DecodedPng ReadPngWithWic(const std::wstring& path);

// The bit depth and colour type from the file's IHDR chunk; 0 when the bytes
// do not start like a PNG file.
struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;
};
PngHeader ReadPngHeader(const std::string& bytes);

}  // namespace fwtest
