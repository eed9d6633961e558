#include "output/png_encoder.h"

#include <wincodec.h>

#include "app/unique_handle.h"
#include "output/com_ptr.h"
#include "output/file_stream.h"
#include "output/path_utils.h"
#include "output/win32_hresult.h"

namespace fw {

namespace {
// The first-version factory: present on every Windows from 7 on.
constexpr GUID kWicImagingFactory1 = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
constexpr GUID kContainerFormatPng = {0x1b7cfaf4, 0x713f, 0x473c, {0xbb, 0xcd, 0x61, 0x37, 0x42, 0x5f, 0xae, 0xaf}};
constexpr GUID kPixelFormat32bppBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};

// Every step runs only while all before it succeeded; the first failure is
// the result. WIC objects are released when this returns, before the file
// handle is closed.
HRESULT WritePng(const Image& image, IStream* stream) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;

    HRESULT hr = CoCreateInstance(kWicImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                  factory.put_void());
    if (SUCCEEDED(hr)) hr = factory->CreateEncoder(kContainerFormatPng, nullptr, encoder.put());
    // No cache: the encoder writes straight into the file.
    if (SUCCEEDED(hr)) hr = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(frame.put(), nullptr);
    if (SUCCEEDED(hr)) hr = frame->Initialize(nullptr);
    if (SUCCEEDED(hr)) hr = frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height));
    if (SUCCEEDED(hr)) hr = frame->SetResolution(96.0, 96.0);
    if (SUCCEEDED(hr)) {
        // The image layout is exactly this format; a different answer would
        // need a conversion, which is never done.
        WICPixelFormatGUID format = kPixelFormat32bppBGRA;
        hr = frame->SetPixelFormat(&format);
        if (SUCCEEDED(hr) && !IsEqualGUID(format, kPixelFormat32bppBGRA)) hr = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    }
    if (SUCCEEDED(hr)) {
        // The whole image in one call, top row first, straight from the buffer.
        hr = frame->WritePixels(static_cast<UINT>(image.height), static_cast<UINT>(image.Stride()),
                                static_cast<UINT>(image.pixels.size()), const_cast<BYTE*>(image.pixels.data()));
    }
    if (SUCCEEDED(hr)) hr = frame->Commit();
    if (SUCCEEDED(hr)) hr = encoder->Commit();
    if (SUCCEEDED(hr)) hr = stream->Commit(STGC_DEFAULT);
    return hr;
}
}  // namespace

HRESULT EncodePngToNewFile(const Image& image, const std::wstring& path, bool& created, PngFileStep* failedStep) {
    created = false;
    PngFileStep unused = PngFileStep::None;
    PngFileStep& step = failedStep ? *failedStep : unused;
    step = PngFileStep::None;
    HANDLE file = CreateFileW(ExtendedLengthPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        step = PngFileStep::Create;
        return LastErrorHresult();
    }
    created = true;

    UniqueHandle owner(file);
    auto stream = ComPtr<FileStream>::Adopt(new FileStream(owner.get()));
    owner.release();  // the stream owns the handle from here on

    HRESULT hr = WritePng(image, stream.get());
    // Close explicitly on success so that a failing close is reported; on a
    // failure path the stream's last release closes the handle.
    if (SUCCEEDED(hr)) hr = stream->CloseFile();
    // Only the stream knows that it was the file and not the encoding, and
    // what the system said (a full disk, a lost network share).
    if (FAILED(hr)) {
        step = FAILED(stream->FileFailure()) ? PngFileStep::Write : PngFileStep::Encode;
        if (step == PngFileStep::Write) hr = stream->FileFailure();
    }
    return hr;
}

}  // namespace fw
