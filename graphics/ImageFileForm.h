#pragma once

#include <windows.h>

// The program's image data files: the layout of a bitmap file whose type
// field holds "P2" instead of the usual two letters, so that an ordinary
// bitmap is never taken for one of them.

// "P2" read as a little-endian 16-bit value.
const WORD kImageFileType = 0x3250;

// File header and info header; a 24-bit file's pixels follow at once.
const DWORD kPackedPixelOffset = 14 + 40;

// No image may need more pixel memory than this; it keeps every offset into
// the pixels inside a signed 32-bit value.
const unsigned long long kMaxImageBytes = 0x7FFFFFFF;

// What the size helpers answer for a size no image can have.
const unsigned long long kNoByteSize = ~0ULL;

// Bytes in a row of `bitCount`-bit pixels, padded to a multiple of 4;
// kNoByteSize when the width is not positive.
inline unsigned long long RowBytes(LONG width, unsigned bitCount)
{
    if (width <= 0)
        return kNoByteSize;
    return (static_cast<unsigned long long>(bitCount) * static_cast<unsigned long long>(width) + 31) / 32 * 4;
}

// Bytes of pixel data of an image, or kNoByteSize when either size is not
// positive or the total is more than kMaxImageBytes.
inline unsigned long long ImageBytes(LONG width, LONG height, unsigned bitCount)
{
    const unsigned long long row = RowBytes(width, bitCount);
    if (row == kNoByteSize || height <= 0)
        return kNoByteSize;
    const unsigned long long total = row * static_cast<unsigned long long>(height);
    return total > kMaxImageBytes ? kNoByteSize : total;
}

// The 24-bit stride, (3 x width + 3) rounded down to a multiple of 4, or 0
// for a width no image can have.
inline DWORD PackedStride(LONG width)
{
    const unsigned long long row = RowBytes(width, 24);
    return row == kNoByteSize || row > kMaxImageBytes ? 0 : static_cast<DWORD>(row);
}

inline unsigned long long PackedByteSize(LONG width, LONG height) { return ImageBytes(width, height, 24); }
