/*
 * Decodes GIF bytes into separate images with their metadata, and can then replay those images
 * into full pictures. ReadGifWithWic is a chain of steps sharing one HRESULT: after a failure the
 * later steps are skipped, and the last value ends up in the result. ComposeGifFrames works on
 * that result alone, without COM, and needs a decode that succeeded with a width and height that
 * are not negative.
 */
#include "wic_gif_reader.h"

#include <propidl.h>
#include <wincodec.h>

#include <cstring>

#include "output/com_ptr.h"

namespace fwtest {

namespace {
constexpr GUID kWicImagingFactory1 = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
constexpr GUID kContainerFormatGif = {0x1f8a5601, 0x7d4d, 0x4cbd, {0x9c, 0x82, 0x1b, 0xc8, 0xd4, 0xee, 0xb9, 0xa5}};
constexpr GUID kPixelFormat32bppBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};

// Owns the memory a metadata value may point to and frees it at scope end. Copying is disabled
// because two owners would free the same memory.
class Variant {
public:
    Variant() { PropVariantInit(&v); }
    ~Variant() { PropVariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    PROPVARIANT v;
};

// Yields -1 for a missing entry or an unexpected type. No real value collides with that, as GIF
// fields are at most 16 bits wide.
int ReadNumber(IWICMetadataQueryReader* reader, const wchar_t* name) {
    Variant value;
    if (FAILED(reader->GetMetadataByName(name, &value.v))) return -1;
    switch (value.v.vt) {
        case VT_UI1: return value.v.bVal;
        case VT_UI2: return value.v.uiVal;
        case VT_UI4: return int(value.v.ulVal);
        case VT_BOOL: return value.v.boolVal ? 1 : 0;
        default: return -1;
    }
}

std::string ReadBlob(IWICMetadataQueryReader* reader, const wchar_t* name) {
    Variant value;
    if (FAILED(reader->GetMetadataByName(name, &value.v))) return {};
    if (value.v.vt == (VT_VECTOR | VT_UI1)) {
        // Copied by length, because the bytes may contain zeros, and before value frees them.
        return std::string(reinterpret_cast<const char*>(value.v.caub.pElems), value.v.caub.cElems);
    }
    if (value.v.vt == VT_BLOB) {
        return std::string(reinterpret_cast<const char*>(value.v.blob.pBlobData), value.v.blob.cbSize);
    }
    return {};
}
}  // namespace

DecodedGif ReadGifWithWic(const std::string& input) {
    DecodedGif result;
    // The stream reads from this buffer instead of copying it, and wants a non-const pointer.
    // Being declared before the COM pointers, the buffer is destroyed after them.
    std::string bytes = input;
    fw::ComPtr<IWICImagingFactory> factory;
    fw::ComPtr<IWICStream> stream;
    fw::ComPtr<IWICBitmapDecoder> decoder;
    fw::ComPtr<IWICMetadataQueryReader> fileMetadata;
    HRESULT hr = CoCreateInstance(kWicImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                  factory.put_void());
    if (SUCCEEDED(hr)) hr = factory->CreateStream(stream.put());
    if (SUCCEEDED(hr))
        hr = stream->InitializeFromMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (SUCCEEDED(hr)) hr = factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                                             decoder.put());
    if (SUCCEEDED(hr)) {
        GUID container = {};
        hr = decoder->GetContainerFormat(&container);
        // Another container format does not count as an error: decoding goes on with isGif false.
        result.isGif = SUCCEEDED(hr) && IsEqualGUID(container, kContainerFormatGif);
    }
    // A missing file-level reader leaves hr alone; width and height then stay 0 and loopsForever
    // stays false.
    if (SUCCEEDED(hr) && SUCCEEDED(decoder->GetMetadataQueryReader(fileMetadata.put()))) {
        result.width = ReadNumber(fileMetadata.get(), L"/logscrdesc/Width");
        result.height = ReadNumber(fileMetadata.get(), L"/logscrdesc/Height");
        const std::string application = ReadBlob(fileMetadata.get(), L"/appext/Application");
        const std::string data = ReadBlob(fileMetadata.get(), L"/appext/Data");
        // The data is kept as its sub-blocks: 3, 1, loop count low, high, 0.
        result.loopsForever = application == "NETSCAPE2.0" && data.size() >= 4 && data[0] == 3 && data[1] == 1 &&
                              data[2] == 0 && data[3] == 0;
    }
    UINT count = 0;
    if (SUCCEEDED(hr)) hr = decoder->GetFrameCount(&count);
    // Stops after the first image that fails, but that image is still appended with whatever was
    // read. Check hr before relying on the last entry.
    for (UINT i = 0; SUCCEEDED(hr) && i < count; ++i) {
        fw::ComPtr<IWICBitmapFrameDecode> frame;
        fw::ComPtr<IWICMetadataQueryReader> metadata;
        fw::ComPtr<IWICBitmapSource> converted;
        DecodedGifImage image;
        hr = decoder->GetFrame(i, frame.put());
        if (SUCCEEDED(hr)) hr = frame->GetMetadataQueryReader(metadata.put());
        if (SUCCEEDED(hr)) {
            // Missing entries do not fail the image; ReadNumber turns them into -1.
            image.left = ReadNumber(metadata.get(), L"/imgdesc/Left");
            image.top = ReadNumber(metadata.get(), L"/imgdesc/Top");
            image.delay = ReadNumber(metadata.get(), L"/grctlext/Delay");
            image.disposal = ReadNumber(metadata.get(), L"/grctlext/Disposal");
        }
        UINT w = 0, h = 0;
        if (SUCCEEDED(hr)) hr = frame->GetSize(&w, &h);
        image.width = int(w);
        image.height = int(h);
        if (SUCCEEDED(hr)) hr = WICConvertBitmapSource(kPixelFormat32bppBGRA, frame.get(), converted.put());
        if (SUCCEEDED(hr)) {
            // Four bytes per pixel without row padding: 300 × 200 gives a stride of 1200 and
            // 240,000 bytes. Widening to size_t first avoids 32-bit overflow.
            image.bgra.assign(size_t(w) * h * 4, 0);
            hr = converted->CopyPixels(nullptr, w * 4, UINT(image.bgra.size()), image.bgra.data());
        }
        result.images.push_back(std::move(image));
    }
    result.hr = hr;
    return result;
}

std::vector<std::vector<uint8_t>> ComposeGifFrames(const DecodedGif& gif) {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> canvas(size_t(gif.width) * size_t(gif.height) * 4, 0);
    for (const DecodedGifImage& image : gif.images) {
        for (int y = 0; y < image.height; ++y) {
            const int cy = image.top + y;
            // Rows and columns outside the logical screen are skipped, which keeps the copy within
            // the canvas.
            if (cy < 0 || cy >= gif.height) continue;
            for (int x = 0; x < image.width; ++x) {
                const int cx = image.left + x;
                if (cx < 0 || cx >= gif.width) continue;
                // On a canvas 10 wide, with an image 4 wide at left 3, top 2, image pixel (1, 1)
                // goes from byte (4 + 1) × 4 = 20 to byte (30 + 4) × 4 = 136.
                std::memcpy(&canvas[(size_t(cy) * size_t(gif.width) + size_t(cx)) * 4],
                            &image.bgra[(size_t(y) * size_t(image.width) + size_t(x)) * 4], 4);
            }
        }
        // Stores a copy, so the canvas carries on into the next image.
        frames.push_back(canvas);
    }
    return frames;
}

}  // namespace fwtest
