/*
 * Encodes an image as PNG through the Windows Imaging Component, writing to a stream in memory and
 * copying the result into a vector. EncodePng runs a fixed chain of steps: factory, stream,
 * encoder, frame, rows, then the two commits; the first step to fail ends it with false. Small
 * scope classes release the interfaces and COM on every way out, so the order in which the locals
 * are declared matters.
 */
#include "graphics/PngImage.h"

#include "base/Log.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstring>

namespace {

// COM for the time of one encoding, on a thread that may have it already.
class CComScope
{
public:
    // On a thread that already has COM in this mode the call returns S_FALSE, which counts as
    // success and still needs its own CoUninitialize. If the thread has the other mode the call
    // fails, nothing is to be undone, and COM remains usable there.
    CComScope() : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~CComScope()
    {
        if (SUCCEEDED(m_result))
            ::CoUninitialize();
    }
    // A copy would call CoUninitialize a second time for one initialisation.
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

private:
    HRESULT m_result;
};

// Holds one reference to a COM object and gives it back.
template <typename Interface>
class CComReference
{
public:
    CComReference() = default;
    ~CComReference()
    {
        if (m_pObject != nullptr)
            m_pObject->Release();
    }
    // A copy would release the same reference twice.
    CComReference(const CComReference&) = delete;
    CComReference& operator=(const CComReference&) = delete;

    Interface* operator->() const { return m_pObject; }
    Interface* Get() const { return m_pObject; }
    // Gives the bare address for a call to fill in. A reference already held would be overwritten
    // without a Release, so use it only while the object is empty.
    Interface** Out() { return &m_pObject; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_pObject); }

private:
    Interface* m_pObject = nullptr;
};

// True means failure, so steps can be joined with || and a later one runs only when those before
// it succeeded.
bool Failed(HRESULT result, const char* step)
{
    if (SUCCEEDED(result))
        return false;
    WriteLog("EncodePng: %s failed (0x%08lx)", step, static_cast<unsigned long>(result));
    return true;
}

// The stream's bytes from its start to its end.
bool CopyStream(IStream* stream, std::vector<BYTE>& bytes)
{
    ULARGE_INTEGER end = {};
    const LARGE_INTEGER zero = {};
    // Seeking by zero from the end yields the stream's length in end.
    if (Failed(stream->Seek(zero, STREAM_SEEK_END, &end), "measuring the stream"))
        return false;
    // The handle still belongs to the stream and must not be freed here.
    HGLOBAL memory = nullptr;
    if (Failed(::GetHGlobalFromStream(stream, &memory), "reaching the stream's memory"))
        return false;
    const void* data = ::GlobalLock(memory);
    if (data == nullptr)
        return false;
    // The length comes from the seek because the memory block may be larger than what was written.
    // The bytes are copied while the block is locked.
    bytes.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + end.QuadPart);
    ::GlobalUnlock(memory);
    return true;
}

}  // namespace

bool EncodePng(const CPackedDIB& image, std::vector<BYTE>& png)
{
    // Cleared first, so each early return below leaves it empty.
    png.clear();
    const LONG width = image.Width();
    const LONG height = image.Height();
    if (image.GetPixels() == nullptr || width <= 0 || height <= 0)
        return false;

    // Declared before every interface and so destroyed after them: they must all be released
    // before COM is shut down.
    const CComScope com;
    CComReference<IWICImagingFactory> factory;
    if (Failed(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  factory.OutVoid()),
               "making the imaging factory"))
        return false;
    CComReference<IStream> stream;
    // TRUE has the stream free its memory at the last Release, which is why CopyStream takes a
    // copy.
    if (Failed(::CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), "making the stream"))
        return false;
    CComReference<IWICBitmapEncoder> encoder;
    if (Failed(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out()), "making the encoder") ||
        Failed(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "starting the encoder"))
        return false;
    CComReference<IWICBitmapFrameEncode> frame;
    CComReference<IPropertyBag2> options;
    if (Failed(encoder->CreateNewFrame(frame.Out(), options.Out()), "making the frame") ||
        Failed(frame->Initialize(options.Get()), "starting the frame") ||
        Failed(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "sizing the frame"))
        return false;
    // The image's own bytes, blue, green, red, are a format every PNG
    // encoder takes as it is.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The format is a request: the encoder writes back the one it will really use, so success
    // alone is not enough and the two are compared next.
    if (Failed(frame->SetPixelFormat(&format), "choosing the pixel format"))
        return false;
    if (std::memcmp(&format, &GUID_WICPixelFormat24bppBGR, sizeof format) != 0) {
        WriteLog("EncodePng: the encoder would not take 24-bit pixels");
        return false;
    }
    // Top row first; the image keeps its rows bottom up.
    const UINT stride = image.GetStride();
    // One row to a call, since WritePixels moves forward through its buffer while the next row
    // down lies at a lower address. The second stride is the size of the buffer, one padded row.
    for (LONG y = 0; y < height; ++y) {
        if (Failed(frame->WritePixels(1, stride, stride, image.PixelAddress(0, y)), "writing the pixels"))
            return false;
    }
    // The frame has to be committed before the encoder, and the stream holds a complete file only
    // after both.
    if (Failed(frame->Commit(), "finishing the frame") || Failed(encoder->Commit(), "finishing the file"))
        return false;
    return CopyStream(stream.Get(), png);
}
