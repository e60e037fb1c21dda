#pragma once

#include "files/FileBase.h"
#include "graphics/ImageFileForm.h"

#include <windows.h>

#include <cstdint>
#include <memory>

// A 24-bit image in plain memory: a header and the pixel rows, bottom row
// first, three bytes a pixel (blue, green, red), each row padded to a
// multiple of four bytes. Backgrounds, the pixels of every sprite, the
// off-screen buffer and the print image are all of this kind.
//
// Coordinates are x from the left and y from the top. A colour value is
// (blue << 16) | (green << 8) | red; a colour key marks the pixels the copies
// leave out, and kNoColourKey selects a plain copy.
class CPackedDIB
{
public:
    static constexpr DWORD kNoColourKey = 0xFFFFFFFF;

    CPackedDIB(LONG width, LONG height);
    virtual ~CPackedDIB();
    virtual LONG Height() const { return m_height; }
    virtual LONG Width() const { return m_width; }
    virtual RECT GetRect() const;

    CPackedDIB(const CPackedDIB&) = delete;
    CPackedDIB& operator=(const CPackedDIB&) = delete;

    // A new image of the given size, pixels not initialised. On failure the
    // image is left with no header and no pixels.
    bool Create(LONG width, LONG height);
    // Draws into memory owned by someone else (a DIB section's pixels) from
    // now on; the header is copied.
    bool Attach(const BITMAPINFOHEADER* header, BYTE* pixels);
    // The size of an image whose pixels another object keeps in a form of
    // its own (a sprite's keyed image): a header and no pixels, so nothing
    // is read or drawn through this one.
    bool Describe(LONG width, LONG height);
    // Reads an image data file from the file's current position. A file that
    // is not of the accepted form leaves the image as it was.
    bool Load(CFileBase& file);
    // The same from a data file named relative to the program folder.
    bool LoadFile(const char* relativeName);

    // Inline and without virtual calls, as every copy asks for its rows:
    // every kind of image is as wide and high as its pixels.
    BYTE* PixelAddress(LONG x, LONG y) const
    {
        if (m_pPixels == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height)
            return nullptr;
        return m_pPixels + static_cast<size_t>(m_height - y - 1) * GetStride() + 3 * static_cast<size_t>(x);
    }
    BYTE* MirroredPixelAddress(LONG x, LONG y) const;
    bool GetPixel(LONG x, LONG y, DWORD& value) const;
    bool GetMirroredPixel(LONG x, LONG y, DWORD& value) const;

    // Copy a width x height rectangle from (sourceX, sourceY) of this image
    // to (destX, destY) of the destination, leaving out pixels equal to the
    // key. The parts of the rectangle outside either image are left out.
    void Blit(CPackedDIB* destination, LONG destX, LONG destY, LONG width, LONG height,
              LONG sourceX, LONG sourceY, DWORD colourKey) const;
    // The same reading this image right to left: destination column
    // destX + j takes source column Width() - 1 - sourceX - j.
    void MirrorBlit(CPackedDIB* destination, LONG destX, LONG destY, LONG width, LONG height,
                    LONG sourceX, LONG sourceY, DWORD colourKey) const;

    const BITMAPINFOHEADER* GetHeader() const { return m_pHeader.get(); }
    BYTE* GetPixels() const { return m_pPixels; }
    DWORD GetByteSize() const { return m_byteSize; }
    DWORD GetStride() const { return PackedStride(CPackedDIB::Width()); }

    // The stride of a 24-bit row of that width, or 0 when no row of that
    // width can exist.
    static DWORD StrideFor(LONG width);

private:
    void Drop();
    void TakeHeader(std::unique_ptr<BITMAPINFOHEADER> header);
    void CopyRows(CPackedDIB* destination, LONG destX, LONG destY, LONG width, LONG height,
                  LONG sourceX, LONG sourceY, DWORD colourKey, bool mirrored) const;

    std::unique_ptr<BITMAPINFOHEADER> m_pHeader;
    // The header's size, kept beside the pixels: a compose asks every
    // sprite for it, without reaching into another allocation each time.
    LONG m_width = 0;
    LONG m_height = 0;
    BYTE* m_pPixels = nullptr;
    DWORD m_byteSize = 0;
    bool m_bOwnsPixels = true;
};

// The part of a width x height copy whose columns and rows lie inside both
// images, counted in the copy's own columns and rows: column j reads source
// column sourceX + j (or its mirror) and writes destination column destX + j.
struct CopySpan
{
    LONG firstColumn, endColumn, firstRow, endRow;
};
// False when nothing of the copy is inside both.
bool ClipCopy(const CPackedDIB& source, const CPackedDIB& destination, LONG destX, LONG destY, LONG width,
              LONG height, LONG sourceX, LONG sourceY, CopySpan& span);
// The same from a source of that size whose pixels are kept otherwise.
bool ClipCopy(LONG sourceWidth, LONG sourceHeight, const CPackedDIB& destination, LONG destX, LONG destY,
              LONG width, LONG height, LONG sourceX, LONG sourceY, CopySpan& span);

// The colour value of the three bytes of a pixel.
inline DWORD ColourValueAt(const BYTE* pixel)
{
    return (static_cast<DWORD>(pixel[0]) << 16) | (static_cast<DWORD>(pixel[1]) << 8) | pixel[2];
}
