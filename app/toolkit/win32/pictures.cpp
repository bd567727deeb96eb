/*
 * Loads the program's pictures from its own resources. The background's PNG renderings are decoded
 * through the Windows Imaging Component into device-independent bitmaps the screen can draw from.
 * The icon is only named by its resource number. Each COM object used in decoding is held by a
 * Held, which releases it when decodePng returns, whichever way it returns.
 */
#include "internal.h"
#include "resource_ids.h"

#include <initguid.h>
#include <wincodec.h>

namespace ionvale::toolkit {
namespace {

// Releases a COM object when it goes.
template <typename Interface>
struct Held {
    Interface* object = nullptr;
    ~Held()
    {
        if (object)
            object->Release();
    }
    // Hands the pointer's address to a COM call that fills it in.
    Interface** out() { return &object; }
    Interface* operator->() const { return object; }
};

// Decodes the PNG resource `id` with Windows' imaging component into a
// 32-bit top-down bitmap; nullptr where it cannot.
HBITMAP decodePng(int id)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found)
        return nullptr;
    auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);

    Held<IWICImagingFactory> factory;
    Held<IWICStream> stream;
    Held<IWICBitmapDecoder> decoder;
    Held<IWICBitmapFrameDecode> frame;
    Held<IWICBitmapSource> pixels;
    UINT width = 0, height = 0;
    // The chain stops at the first failure, and objects already obtained are released by their
    // Held. Frame 0 is taken, and its pixels are converted to 32-bit BGR to match the DIB's layout
    // below.
    if (!bytes ||
        FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))) ||
        FAILED(factory->CreateStream(stream.out())) || FAILED(stream->InitializeFromMemory(bytes, size)) ||
        FAILED(factory->CreateDecoderFromStream(stream.object, nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out())) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.object, pixels.out())) ||
        FAILED(pixels->GetSize(&width, &height)))
        return nullptr;

    BITMAPINFO info{};
    // A negative height makes the DIB top-down, so its first row is the top of the picture, in the
    // same order as the rows WIC copies out.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), static_cast<LONG>(width), -static_cast<LONG>(height), 1, 32, BI_RGB,
                      0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    // The stride is 4 bytes a pixel with no padding, since 32-bit rows are already aligned to four
    // bytes. A 100 by 50 picture, for example, copies 400-byte rows, 20000 bytes in all.
    if (FAILED(pixels->CopyPixels(nullptr, width * 4, width * 4 * height, static_cast<BYTE*>(bits)))) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

} // namespace

int iconResource(Picture picture)
{
    // Only the program icon has an icon resource; every other picture gets 0.
    return picture == Picture::programIcon ? IONVALE_ICON : 0;
}

HBITMAP loadRendering(Picture picture, bool sharp)
{
    // Only the background has bitmap renderings; other pictures get nullptr.
    if (picture != Picture::background)
        return nullptr;
    return decodePng(sharp ? IONVALE_BACKGROUND_SHARP : IONVALE_BACKGROUND);
}

} // namespace ionvale::toolkit
