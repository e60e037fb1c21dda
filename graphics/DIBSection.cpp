#include "graphics/DIBSection.h"

#include "graphics/GdiGuards.h"
#include "graphics/ImageFileForm.h"
#include "base/Log.h"

#include <new>

namespace {

bool HasSupportedDepth(WORD bitCount)
{
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
    }
}

// The colour table the system reads once colours used is 0: full for depths
// up to 8, none above.
DWORD FullColourTableBytes(WORD bitCount)
{
    // Shifting the 4-byte entry by the depth gives 4 * 2^depth: 8 bytes for 1 bit, 64 for 4 bits,
    // 1024 for 8 bits.
    return bitCount <= 8 ? static_cast<DWORD>(sizeof(RGBQUAD)) << bitCount : 0;
}

// What is left to read in the file, so that no damaged size field can make
// the reader allocate more than the file could fill.
DWORD BytesLeft(CFileBase& file)
{
    const DWORD position = file.GetPosition();
    const DWORD size = file.GetSize();
    // A position past the end would make the unsigned difference wrap to a huge value, so it
    // counts as nothing left.
    return position > size ? 0 : size - position;
}

}  // namespace

CDIBSection::~CDIBSection()
{
    CDIBSection::Free();
}

const BITMAPINFOHEADER* CDIBSection::GetHeader() const
{
    // An empty block is how the object says it holds no image; Draw and ComputeMetrics rely on the
    // null result.
    if (m_headerBlock.size() < sizeof(BITMAPINFOHEADER))
        return nullptr;
    return reinterpret_cast<const BITMAPINFOHEADER*>(m_headerBlock.data());
}

void CDIBSection::Free()
{
    if (m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    // The pixel memory belongs to the bitmap and went with it, so the pointer must not outlive the
    // handle.
    m_pPixels = nullptr;
    m_headerBlock.clear();
    // Clearing alone would keep the vector's memory allocated.
    m_headerBlock.shrink_to_fit();
    m_byteSize = 0;
}

bool CDIBSection::Refuse(const char* message)
{
    WriteLog("%s", message);
    // Nothing half-read is kept: an image either is complete or is empty.
    Free();
    // The constant result lets ReadSection log, clean up and leave in one statement. References
    // into the header block are dead after this call.
    return false;
}

bool CDIBSection::ReadSection(CFileBase& file, HWND window)
{
    Free();

    BITMAPFILEHEADER fileHeader = {};
    DWORD count = 0;
    file.Read(&fileHeader, sizeof fileHeader, &count);
    if (count < sizeof fileHeader)
        return Refuse("CDIBSection::ReadSection: Bad file read.");
    if (fileHeader.bfType != kImageFileType)
        return Refuse("CDIBSection::ReadSection: Not the correct file type.");

    // The header block runs from the end of the file header to the pixels.
    if (fileHeader.bfOffBits < sizeof fileHeader + sizeof(BITMAPINFOHEADER))
        return Refuse("CDIBSection::ReadSection: BITMAPINFOHEADER size problem.");
    const DWORD blockSize = fileHeader.bfOffBits - sizeof fileHeader;
    if (blockSize > BytesLeft(file))
        return Refuse("CDIBSection::ReadSection: Bad file read.");
    try {
        // Room for the longest colour table, so that filling out a short
        // one later moves nothing.
        m_headerBlock.reserve(sizeof(BITMAPINFOHEADER) + FullColourTableBytes(8));
        m_headerBlock.assign(blockSize, 0);
    } catch (const std::bad_alloc&) {
        return Refuse("CDIBSection::ReadSection: Bad file read.");
    }
    count = 0;
    file.Read(m_headerBlock.data(), blockSize, &count);
    if (count < blockSize)
        return Refuse("CDIBSection::ReadSection: Bad file read.");

    BITMAPINFOHEADER& header = *reinterpret_cast<BITMAPINFOHEADER*>(m_headerBlock.data());
    // With colours used at 0 the system takes the colour table to be full.
    header.biXPelsPerMeter = 0;
    header.biYPelsPerMeter = 0;
    header.biClrUsed = 0;
    header.biClrImportant = 0;

    if (header.biCompression != BI_RGB)
        return Refuse("CDIBSection::ReadSection: Not an uncompressed format.");
    if (!ComputeMetrics())
        return Refuse("CDIBSection::ReadSection: BITMAPINFOHEADER size problem.");
    // A picture of few colours may keep only the entries it uses; as the
    // system now reads a full table, the rest is filled with black, which no
    // pixel of a sound picture points at.
    const DWORD fullBlockSize = sizeof(BITMAPINFOHEADER) + FullColourTableBytes(header.biBitCount);
    if (blockSize < fullBlockSize)
        m_headerBlock.resize(fullBlockSize, 0);
    if (m_byteSize > BytesLeft(file))
        return Refuse("CDIBSection::ReadSection: Bad bitmap image read.");

    {
        CWindowDC windowDC(window);
        void* bits = nullptr;
        m_hBitmap = ::CreateDIBSection(windowDC.Get(), reinterpret_cast<const BITMAPINFO*>(m_headerBlock.data()),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
        m_pPixels = bits;
    }
    if (m_pPixels == nullptr)
        return Refuse("CDIBSection::ReadSection: CreateDIBSection failed.");

    count = 0;
    file.Read(m_pPixels, m_byteSize, &count);
    if (count < m_byteSize)
        return Refuse("CDIBSection::ReadSection: Bad bitmap image read.");
    return true;
}

bool CDIBSection::ComputeMetrics()
{
    const BITMAPINFOHEADER* header = GetHeader();
    // The size must match exactly, so longer header versions are refused along with the older,
    // shorter one.
    if (header == nullptr || header->biSize != sizeof(BITMAPINFOHEADER)) {
        WriteLog("CDIBSection::ComputeMetrics: Not a valid Windows bitmap -- probably an OS/2 bitmap\n");
        return false;
    }
    if (!HasSupportedDepth(header->biBitCount)) {
        WriteLog("CDIBSection::ComputeMetrics: Unsupported bit count.");
        return false;
    }
    // Top-down images (negative height) are not supported.
    const unsigned long long byteSize = ImageBytes(header->biWidth, header->biHeight, header->biBitCount);
    // Compared while still 64 bits wide, before the value is narrowed to a DWORD.
    if (byteSize == kNoByteSize) {
        WriteLog("CDIBSection::ComputeMetrics: Bad image size.");
        return false;
    }
    m_byteSize = static_cast<DWORD>(byteSize);
    return true;
}

bool CDIBSection::Draw(HDC dc, POINT destination, const Cell* source)
{
    const BITMAPINFOHEADER* header = GetHeader();
    if (header == nullptr || m_hBitmap == nullptr) {
        WriteLog("CDIBSection::Draw: No image to draw.");
        return false;
    }
    const Cell whole = {0, 0, header->biWidth, header->biHeight};
    // Without a source the whole image is drawn. A given cell is used as it stands, at its own
    // size, with no scaling.
    const Cell& cell = source != nullptr ? *source : whole;

    ::SetStretchBltMode(dc, COLORONCOLOR);
    // A DIB section selected into a memory context is addressed top-down,
    // whichever way its rows are stored.
    CMemoryDC memoryDC(dc, m_hBitmap);
    if (memoryDC.IsReady())
        ::BitBlt(dc, destination.x, destination.y, cell.width, cell.height, memoryDC.Get(), cell.x, cell.y, SRCCOPY);
    return true;
}

CDIBCellSection::~CDIBCellSection() = default;

bool CDIBCellSection::DrawCell(HDC dc, int index, POINT destination)
{
    // Valid indexes run from 0 to count - 1; a missing table is treated like a bad index.
    if (m_pCellTable == nullptr || m_pCellTable->cells == nullptr || index < 0 || index >= m_pCellTable->count) {
        WriteLog("CDIBCellSection::DrawCell: No such cell.");
        return false;
    }
    return DrawPart(dc, destination, &m_pCellTable->cells[index]);
}

bool CDIBCellSection::DrawPart(HDC dc, POINT destination, const Cell* source)
{
    return Draw(dc, destination, source);
}
