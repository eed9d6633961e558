/*
 * Examines a PNG in two independent ways. ReadPngWithWic decodes a file to 32-bit BGRA along with
 * its size and resolution, skipping the remaining steps once one fails. ReadPngHeader parses the
 * leading bytes without COM, so it shows the stored bit depth and colour type that the conversion
 * hides.
 */
#include "wic_png_reader.h"

#include <wincodec.h>

#include "output/com_ptr.h"
#include "test_support.h"

namespace fwtest {

namespace {
constexpr GUID kWicImagingFactory1 = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
constexpr GUID kContainerFormatPng = {0x1b7cfaf4, 0x713f, 0x473c, {0xbb, 0xcd, 0x61, 0x37, 0x42, 0x5f, 0xae, 0xaf}};
constexpr GUID kPixelFormat32bppBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};

// The caller makes sure that four bytes exist from at. The cast to uint8_t stops a signed char
// from extending its sign; 00 00 01 2C gives 300.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}
}  // namespace

DecodedPng ReadPngWithWic(const std::wstring& path) {
    DecodedPng result;
    // Read the bytes ourselves so that extended-length paths work too.
    std::string bytes = ReadFileBytes(path);
    // A missing, unreadable or empty file leaves hr at E_FAIL.
    if (bytes.empty()) return result;

    fw::ComPtr<IWICImagingFactory> factory;
    fw::ComPtr<IWICStream> stream;
    fw::ComPtr<IWICBitmapDecoder> decoder;
    fw::ComPtr<IWICBitmapFrameDecode> frame;
    fw::ComPtr<IWICBitmapSource> converted;
    HRESULT hr = CoCreateInstance(kWicImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                  factory.put_void());
    if (SUCCEEDED(hr)) hr = factory->CreateStream(stream.put());
    // The stream refers to bytes without copying, so bytes must stay alive and unchanged until
    // decoding is done.
    if (SUCCEEDED(hr))
        hr = stream->InitializeFromMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (SUCCEEDED(hr)) hr = factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                             decoder.put());
    if (SUCCEEDED(hr)) {
        GUID container = {};
        hr = decoder->GetContainerFormat(&container);
        result.isPng = SUCCEEDED(hr) && IsEqualGUID(container, kContainerFormatPng);
    }
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, frame.put());
    if (SUCCEEDED(hr)) hr = frame->GetSize(&result.width, &result.height);
    if (SUCCEEDED(hr)) hr = frame->GetResolution(&result.dpiX, &result.dpiY);
    if (SUCCEEDED(hr)) hr = WICConvertBitmapSource(kPixelFormat32bppBGRA, frame.get(), converted.put());
    if (SUCCEEDED(hr)) {
        // Rows are tightly packed: 4 bytes per pixel, no padding.
        const UINT stride = result.width * 4;
        result.bgra.assign(size_t(stride) * result.height, 0);
        hr = converted->CopyPixels(nullptr, stride, static_cast<UINT>(result.bgra.size()), result.bgra.data());
    }
    result.hr = hr;
    return result;
}

PngHeader ReadPngHeader(const std::string& bytes) {
    PngHeader header;
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the signature (8) plus the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The type therefore sits at offset 12.
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return header;
    }
    // The chunk's data starts at 16: width in 16 to 19, height in 20 to 23, then one byte each for
    // depth and colour type.
    header.width = BigEndian32(bytes, 16);
    header.height = BigEndian32(bytes, 20);
    header.bitDepth = uint8_t(bytes[24]);
    header.colourType = uint8_t(bytes[25]);
    return header;
}

}  // namespace fwtest
