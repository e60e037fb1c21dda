// A PNG of an image, as the system's imaging component makes it and reads
// it back.
#include "graphics/PngImage.h"

#include "graphics/ImageFixtures.h"

#include <objbase.h>
#include <wincodec.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// What the system's decoder reads from the bytes: width, height and the
// colour values, top row first; empty when it cannot read them.
struct Decoded
{
    // The size is filled in before the pixels are converted, so a size with no pixels means that a
    // later step failed.
    UINT width = 0;
    UINT height = 0;
    std::vector<DWORD> pixels;
};

// Each step needs the object made by the one before, so the chain of conditions stops at the first
// failure and leaves the later pointers null. The stream reads the caller's bytes in place, so png
// has to stay unchanged until the stream is released.
Decoded Decode(const std::vector<BYTE>& png)
{
    Decoded decoded;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                     reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()), static_cast<DWORD>(png.size()))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&decoded.width, &decoded.height)) &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom))) {
        // The rows are requested without padding, 21 bytes for a width of 7 rather than the 24 of
        // the stored image. The loop below can therefore step three bytes at a time straight
        // across row ends.
        const UINT stride = 3 * decoded.width;
        std::vector<BYTE> bytes(static_cast<size_t>(stride) * decoded.height);
        if (SUCCEEDED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(bytes.size()), bytes.data()))) {
            for (size_t i = 0; i + 2 < bytes.size(); i += 3)
                decoded.pixels.push_back(ColourValueAt(&bytes[i]));
        }
    }
    // Users are released before what they use, and all of it before COM is shut down for the
    // thread. Null entries are steps that were not reached.
    for (IUnknown* object : std::vector<IUnknown*>{converter, frame, decoder, stream, factory}) {
        if (object != nullptr)
            object->Release();
    }
    ::CoUninitialize();
    return decoded;
}

TEST(PngImageTest, EveryPixelComesBackWithItsColourInItsPlace)
{
    // Odd widths pad every row; one row and one column are the edges.
    const struct {
        LONG width;
        LONG height;
    } sizes[] = {{7, 5}, {1, 1}, {13, 1}, {1, 9}, {64, 3}};
    // The padding varies with the width: 7 pixels need three bytes of it, 1 and 13 need one, and
    // 64 need none.
    for (const auto& size : sizes) {
        CPackedDIB image(size.width, size.height);
        fixtures::Fill(image, fixtures::Pattern);
        std::vector<BYTE> png;
        ASSERT_TRUE(EncodePng(image, png)) << size.width << " x " << size.height;
        const BYTE signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The comparison below reads eight bytes from png, so a shorter result has to stop the
        // test here.
        ASSERT_GE(png.size(), sizeof signature);
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));

        const Decoded decoded = Decode(png);
        ASSERT_EQ(static_cast<UINT>(size.width), decoded.width);
        ASSERT_EQ(static_cast<UINT>(size.height), decoded.height);
        std::vector<DWORD> expected;
        // Rows lists the top row first, the same order as the decoder, so the flattened lists can
        // be compared directly.
        for (const std::vector<DWORD>& row : fixtures::Rows(image))
            expected.insert(expected.end(), row.begin(), row.end());
        EXPECT_EQ(expected, decoded.pixels) << size.width << " x " << size.height;
    }
}

TEST(PngImageTest, AnImageWithoutPixelsMakesNoFile)
{
    CPackedDIB empty(0, 0);
    // Old content in the output shows that a failed encode empties it rather than leaving it
    // alone.
    std::vector<BYTE> png = {1, 2, 3};
    EXPECT_FALSE(EncodePng(empty, png));
    EXPECT_TRUE(png.empty());
}

}  // namespace
