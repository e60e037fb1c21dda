/*
 * Holds the memory of a 24-bit bottom-up image, its own or borrowed, fills it from a bitmap file
 * and copies rectangles from one such image to another. Create, Attach, Describe and Load replace
 * the image through Drop and TakeHeader, so the cached width and height agree with the header.
 * Pixel addresses are then worked out from those sizes. Blit and MirrorBlit both go to CopyRows,
 * which has ClipCopy cut the rectangle to both images before any address is formed, then picks a
 * block copy, a memmove or a loop over single pixels.
 */
#include "graphics/PackedDIB.h"

#include "graphics/ImageFileForm.h"
#include "graphics/KeyedRows.h"
#include "base/Log.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Both operands widen to 64 bits, so LONG values and the 64-bit sums in ClipCopy can be mixed
// without a cast.
long long Larger(long long a, long long b) { return a > b ? a : b; }
long long Smaller(long long a, long long b) { return a < b ? a : b; }

// The header every image of this kind carries: 24 bits, uncompressed,
// bottom row first.
bool IsPackedHeader(const BITMAPINFOHEADER& header)
{
    // A negative biHeight would mean rows stored top first, which the address arithmetic here
    // cannot read, so it is refused along with zero. The signs are tested before the size is
    // worked out.
    return header.biWidth > 0 && header.biHeight > 0 && header.biBitCount == 24 &&
           header.biCompression == BI_RGB &&
           PackedByteSize(header.biWidth, header.biHeight) != kNoByteSize;
}

BITMAPINFOHEADER PackedHeaderFor(LONG width, LONG height)
{
    // The fields not set below stay zero. For BI_RGB a biSizeImage of zero is allowed, and Load
    // insists on a biClrUsed of zero.
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return header;
}

}  // namespace

CPackedDIB::CPackedDIB(LONG width, LONG height)
{
    // A constructor cannot return Create's result: after a failure the image has size 0 x 0 and
    // GetPixels() gives null.
    Create(width, height);
}

CPackedDIB::~CPackedDIB()
{
    Drop();
}

RECT CPackedDIB::GetRect() const { return RECT{0, 0, Width(), Height()}; }

DWORD CPackedDIB::StrideFor(LONG width) { return PackedStride(width); }

void CPackedDIB::Drop()
{
    // Memory taken on by Attach belongs to its owner and is only forgotten here.
    if (m_bOwnsPixels)
        delete[] m_pPixels;
    m_pPixels = nullptr;
    // Back to the owning state. With a null pointer that is harmless, as delete[] on null does
    // nothing, so Drop may run twice in a row.
    m_bOwnsPixels = true;
    m_byteSize = 0;
    TakeHeader(nullptr);
}

void CPackedDIB::TakeHeader(std::unique_ptr<BITMAPINFOHEADER> header)
{
    // From here on only the member may be read, as the parameter is empty after the move. A null
    // header gives the size 0 x 0.
    m_pHeader = std::move(header);
    m_width = m_pHeader ? m_pHeader->biWidth : 0;
    m_height = m_pHeader ? m_pHeader->biHeight : 0;
}

bool CPackedDIB::Create(LONG width, LONG height)
{
    // The old image goes before the new size is even checked, so a failed Create leaves nothing
    // behind. Attach, Describe and Load instead keep the old image when they fail.
    Drop();
    const unsigned long long byteSize = PackedByteSize(width, height);
    if (width <= 0 || height <= 0 || byteSize == kNoByteSize)
        return false;

    std::unique_ptr<BITMAPINFOHEADER> header(new (std::nothrow) BITMAPINFOHEADER(PackedHeaderFor(width, height)));
    BYTE* pixels = new (std::nothrow) BYTE[static_cast<size_t>(byteSize)];
    // Either allocation may have failed alone. The header frees itself; the pixels are still a
    // bare pointer and have to be freed by hand.
    if (!header || pixels == nullptr) {
        delete[] pixels;
        return false;
    }

    TakeHeader(std::move(header));
    m_pPixels = pixels;
    m_byteSize = static_cast<DWORD>(byteSize);
    m_bOwnsPixels = true;
    return true;
}

bool CPackedDIB::Attach(const BITMAPINFOHEADER* header, BYTE* pixels)
{
    if (header == nullptr || pixels == nullptr)
        return false;
    // Addressing trusts the header, so memory described by any other form
    // of header is never taken on.
    if (!IsPackedHeader(*header))
        return false;
    // Copied before Drop, so that running out of memory leaves the present image in place.
    std::unique_ptr<BITMAPINFOHEADER> copy(new (std::nothrow) BITMAPINFOHEADER(*header));
    if (!copy)
        return false;
    Drop();
    TakeHeader(std::move(copy));
    m_pPixels = pixels;
    m_byteSize = static_cast<DWORD>(PackedByteSize(header->biWidth, header->biHeight));
    // Keeps Drop from deleting the caller's memory, which must outlive this image's use of it.
    m_bOwnsPixels = false;
    return true;
}

bool CPackedDIB::Describe(LONG width, LONG height)
{
    if (width <= 0 || height <= 0 || PackedByteSize(width, height) == kNoByteSize)
        return false;
    std::unique_ptr<BITMAPINFOHEADER> header(new (std::nothrow) BITMAPINFOHEADER(PackedHeaderFor(width, height)));
    if (!header)
        return false;
    // Drop leaves the pixel pointer null and TakeHeader then sets the size. Width() and Height()
    // answer as usual, while PixelAddress returns null and CopyRows copies nothing.
    Drop();
    TakeHeader(std::move(header));
    return true;
}

bool CPackedDIB::Load(CFileBase& file)
{
    // Every way in which a file can fail to be of the accepted form ends
    // here, before the image is touched.
    auto refuse = []() {
        WriteLog("Not a bitmap file");
        return false;
    };

    BITMAPFILEHEADER fileHeader = {};
    DWORD count = 0;
    // Success is judged by the count alone, which starts at zero so that a read which sets nothing
    // counts as failed.
    file.Read(&fileHeader, sizeof fileHeader, &count);
    if (count != sizeof fileHeader || fileHeader.bfType != kImageFileType)
        return refuse();

    BITMAPINFOHEADER header = {};
    count = 0;
    file.Read(&header, sizeof header, &count);
    // The pixels are read straight after the two headers, without a seek, so a file that places
    // them elsewhere or carries a colour table is refused.
    if (count != sizeof header || header.biSize != sizeof header || !IsPackedHeader(header) ||
        header.biClrUsed != 0 || fileHeader.bfOffBits != kPackedPixelOffset)
        return refuse();

    // Checked against what the file still holds before anything is
    // allocated, so a damaged size cannot ask for memory it could not fill.
    const unsigned long long byteSize = PackedByteSize(header.biWidth, header.biHeight);
    const DWORD position = file.GetPosition();
    const DWORD size = file.GetSize();
    // The first test keeps the unsigned subtraction from wrapping. A 32 x 32 image has rows of 96
    // bytes and needs 3072; in a file of 3126 bytes read from its start, the headers take 54 and
    // exactly 3072 are left.
    if (position > size || byteSize > size - position)
        return refuse();

    // Read into a buffer of its own, which becomes the image's only once every step has succeeded.
    BYTE* pixels = new (std::nothrow) BYTE[static_cast<size_t>(byteSize)];
    if (pixels == nullptr)
        return refuse();
    count = 0;
    file.Read(pixels, static_cast<DWORD>(byteSize), &count);
    if (count != byteSize) {
        delete[] pixels;
        return refuse();
    }

    std::unique_ptr<BITMAPINFOHEADER> kept(new (std::nothrow) BITMAPINFOHEADER(header));
    if (!kept) {
        delete[] pixels;
        return refuse();
    }
    // Nothing can fail from here on, so the old image may go.
    Drop();
    TakeHeader(std::move(kept));
    m_pPixels = pixels;
    m_byteSize = static_cast<DWORD>(byteSize);
    m_bOwnsPixels = true;
    return true;
}

BYTE* CPackedDIB::MirroredPixelAddress(LONG x, LONG y) const
{
    // Column x counts from the right edge and row y from the top. In a 32 x 32 image (0, 0) is
    // column 31 of memory row 31: 31 * 96 + 3 * 31 = 3069, the last pixel in memory.
    if (m_pPixels == nullptr || x < 0 || y < 0 || x >= Width() || y >= Height())
        return nullptr;
    return m_pPixels + static_cast<size_t>(Height() - y - 1) * GetStride() +
           3 * static_cast<size_t>(Width() - x - 1);
}

namespace {

bool ReadColourValue(const BYTE* pixel, DWORD& value)
{
    // On failure the value is 0, which is also the value of a black pixel, so callers must go by
    // the result.
    value = 0;
    if (pixel == nullptr) {
        WriteLog("Out of range pixel coords");
        return false;
    }
    value = ColourValueAt(pixel);
    return true;
}

}  // namespace

bool CPackedDIB::GetPixel(LONG x, LONG y, DWORD& value) const
{
    return ReadColourValue(PixelAddress(x, y), value);
}

bool CPackedDIB::GetMirroredPixel(LONG x, LONG y, DWORD& value) const
{
    return ReadColourValue(MirroredPixelAddress(x, y), value);
}

void CPackedDIB::Blit(CPackedDIB* destination, LONG destX, LONG destY, LONG width, LONG height,
                      LONG sourceX, LONG sourceY, DWORD colourKey) const
{
    CopyRows(destination, destX, destY, width, height, sourceX, sourceY, colourKey, false);
}

void CPackedDIB::MirrorBlit(CPackedDIB* destination, LONG destX, LONG destY, LONG width, LONG height,
                            LONG sourceX, LONG sourceY, DWORD colourKey) const
{
    CopyRows(destination, destX, destY, width, height, sourceX, sourceY, colourKey, true);
}

bool ClipCopy(const CPackedDIB& source, const CPackedDIB& destination, LONG destX, LONG destY, LONG width,
              LONG height, LONG sourceX, LONG sourceY, CopySpan& span)
{
    // Without a virtual call: every kind of image is as wide and high as its
    // pixels.
    return ClipCopy(source.CPackedDIB::Width(), source.CPackedDIB::Height(), destination, destX, destY, width,
                    height, sourceX, sourceY, span);
}

bool ClipCopy(LONG sourceWidth, LONG sourceHeight, const CPackedDIB& destination, LONG destX, LONG destY,
              LONG width, LONG height, LONG sourceX, LONG sourceY, CopySpan& span)
{
    // On every false return span is left as the caller had it.
    if (width <= 0 || height <= 0)
        return false;
    // Both images must hold column j and row i; a mirrored read of column
    // Width() - 1 - sourceX - j needs the same bounds. The program's callers
    // pass rectangles inside both, for which nothing is cut.
    const long long firstColumn = Larger(0, Larger(-1LL * sourceX, -1LL * destX));
    // Worked in 64 bits, so extreme coordinates cannot overflow. Example: 32 columns from sourceX
    // 0 of a 32-wide source, drawn at destX -10 on a 640-wide destination, give firstColumn 10 and
    // endColumn min(32, 32, 650) = 32, which fills destination columns 0 to 21.
    const long long endColumn =
        Smaller(width, Smaller(1LL * sourceWidth - sourceX, 1LL * destination.CPackedDIB::Width() - destX));
    const long long firstRow = Larger(0, Larger(-1LL * sourceY, -1LL * destY));
    const long long endRow =
        Smaller(height, Smaller(1LL * sourceHeight - sourceY, 1LL * destination.CPackedDIB::Height() - destY));
    if (firstColumn >= endColumn || firstRow >= endRow)
        return false;
    span = CopySpan{static_cast<LONG>(firstColumn), static_cast<LONG>(endColumn), static_cast<LONG>(firstRow),
                    static_cast<LONG>(endRow)};
    return true;
}

void CPackedDIB::CopyRows(CPackedDIB* destination, LONG destX, LONG destY, LONG width, LONG height,
                          LONG sourceX, LONG sourceY, DWORD colourKey, bool mirrored) const
{
    CopySpan span = {};
    // An image made by Describe has a size but no pixels, so it has to be turned away here;
    // ClipCopy looks at sizes only.
    if (destination == nullptr || m_pPixels == nullptr || destination->m_pPixels == nullptr ||
        !ClipCopy(*this, *destination, destX, destY, width, height, sourceX, sourceY, span))
        return;

    const size_t sourceStride = GetStride();
    const size_t destStride = destination->GetStride();
    const size_t columns = static_cast<size_t>(span.endColumn - span.firstColumn);
    // The first column read: the leftmost one, or the rightmost when mirrored.
    const long long firstRead =
        mirrored ? 1LL * Width() - 1 - sourceX - span.firstColumn : 1LL * sourceX + span.firstColumn;
    const LONG rows = span.endRow - span.firstRow;
    // The memory row that holds row 0 of the rectangle; row i lies i rows before it. With height
    // 32 and sourceY 0 that is 31, so row 5 is memory row 26.
    const LONG sourceBottom = Height() - 1 - sourceY;
    const LONG destBottom = destination->Height() - 1 - destY;
    // The first pixel read and written in row i of the rectangle.
    auto sourceAt = [&](LONG i) {
        // The casts to size_t rely on the clipping: for rows and columns inside the span neither
        // factor is negative.
        return m_pPixels + static_cast<size_t>(sourceBottom - i) * sourceStride + 3 * static_cast<size_t>(firstRead);
    };
    // destX alone may be negative, but destX + firstColumn is not: -10 + 10 = 0 in a copy cut at
    // the left edge.
    auto destAt = [&](LONG i) {
        return destination->m_pPixels + static_cast<size_t>(destBottom - i) * destStride +
               3 * static_cast<size_t>(destX + span.firstColumn);
    };
    // Bottom row first, as the rows lie in memory; an image copied onto
    // itself keeps the top-first order, on which an overlap's result depends.
    const bool topFirst = destination == this;
    // Copies of an image onto itself are kept out of this path, since their rows may overlap. The
    // block starts at row endRow - 1, the lowest address of the rectangle.
    if (!mirrored && colourKey == kNoColourKey && !topFirst) {
        // Whole rows as one block each.
        CopyPlainRows(PlainRows{sourceAt(span.endRow - 1), sourceStride, destAt(span.endRow - 1), destStride,
                                3 * columns, rows});
        return;
    }
    for (LONG r = 0; r < rows; ++r) {
        const LONG i = topFirst ? span.firstRow + r : span.endRow - 1 - r;
        const BYTE* sourcePixel = sourceAt(i);
        BYTE* destPixel = destAt(i);
        if (!mirrored && colourKey == kNoColourKey) {
            // Onto itself: rows that may overlap.
            std::memmove(destPixel, sourcePixel, 3 * columns);
            continue;
        }
        // Mirrored, the source pointer walks left while the destination walks right. With width
        // 32, sourceX 0 and firstColumn 10 it starts at column 21 and ends at column 0.
        const ptrdiff_t step = mirrored ? -3 : 3;
        for (size_t j = 0; j < columns; ++j, sourcePixel += step, destPixel += 3) {
            // A colour value fills only the low 24 bits, so kNoColourKey never equals one. A
            // mirrored plain copy therefore comes through this loop too and writes every pixel.
            if (ColourValueAt(sourcePixel) != colourKey) {
                destPixel[0] = sourcePixel[0];
                destPixel[1] = sourcePixel[1];
                destPixel[2] = sourcePixel[2];
            }
        }
    }
}
