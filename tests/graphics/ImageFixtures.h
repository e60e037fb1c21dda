#pragma once

// Image data files and images built in the tests, an in-memory file to read
// them from, and the log as lines.

#include "files/FileBase.h"
#include "files/MemoryFile.h"
#include "graphics/PackedDIB.h"
#include "base/Log.h"

#include "common/TempFolder.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<unsigned char>;

const DWORD kMagenta = 0x00FF00FF;
const DWORD kWhite = 0x00FFFFFF;
const DWORD kRed = 0x000000FF;     // colour values are 0x00BBGGRR
const DWORD kGreen = 0x0000FF00;
const DWORD kBlue = 0x00FF0000;

inline void PutLE(Bytes& bytes, size_t at, unsigned long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

// File header and info header of an image data file, as a real writer makes
// them: type "P2", sizes filled in, resolution 2835 pixels a metre.
inline Bytes FileHeaders(LONG width, LONG height, int bitCount, DWORD paletteEntries, DWORD pixelBytes)
{
    Bytes bytes(54, 0);
    const DWORD offset = 54 + 4 * paletteEntries;
    bytes[0] = 'P';
    bytes[1] = '2';
    PutLE(bytes, 2, offset + pixelBytes, 4);
    PutLE(bytes, 10, offset, 4);
    PutLE(bytes, 14, 40, 4);
    PutLE(bytes, 18, static_cast<unsigned long>(width), 4);
    PutLE(bytes, 22, static_cast<unsigned long>(height), 4);
    PutLE(bytes, 26, 1, 2);
    PutLE(bytes, 28, static_cast<unsigned long>(bitCount), 2);
    PutLE(bytes, 34, pixelBytes, 4);
    PutLE(bytes, 38, 2835, 4);
    PutLE(bytes, 42, 2835, 4);
    return bytes;
}

// A 24-bit image data file in the exact form of the data folder: rows bottom
// first, each padded to a multiple of 4 with `padding`.
inline Bytes PackedFile(LONG width, LONG height, const std::function<DWORD(LONG, LONG)>& colourAt,
                        unsigned char padding = 0)
{
    const DWORD stride = static_cast<DWORD>((3 * width + 3) & ~3);
    Bytes bytes = FileHeaders(width, height, 24, 0, stride * height);
    for (LONG row = 0; row < height; ++row) {
        const LONG y = height - 1 - row;
        for (LONG x = 0; x < width; ++x) {
            const DWORD value = colourAt(x, y);
            bytes.push_back(static_cast<unsigned char>(value >> 16));  // blue
            bytes.push_back(static_cast<unsigned char>(value >> 8));   // green
            bytes.push_back(static_cast<unsigned char>(value));        // red
        }
        for (DWORD pad = 3 * width; pad < stride; ++pad)
            bytes.push_back(padding);
    }
    return bytes;
}

// A colour that tells every pixel of a small image apart.
inline DWORD Pattern(LONG x, LONG y) { return 0x00400000 | (static_cast<DWORD>(y) << 8) | static_cast<DWORD>(x); }

// An 8-bit image data file with a full table of 256 colours: index i is the
// colour value i * 0x010203 & 0xFFFFFF; pixel (x, y) has index 10 * y + x.
inline DWORD PaletteColour(int index) { return (static_cast<DWORD>(index) * 0x010203u) & 0xFFFFFFu; }

inline Bytes EightBitFile(LONG width, LONG height)
{
    const DWORD stride = static_cast<DWORD>((width + 3) & ~3);
    Bytes bytes = FileHeaders(width, height, 8, 256, stride * height);
    for (int i = 0; i < 256; ++i) {
        const DWORD value = PaletteColour(i);
        bytes.push_back(static_cast<unsigned char>(value >> 16));  // RGBQUAD: blue, green, red, 0
        bytes.push_back(static_cast<unsigned char>(value >> 8));
        bytes.push_back(static_cast<unsigned char>(value));
        bytes.push_back(0);
    }
    for (LONG row = 0; row < height; ++row) {
        const LONG y = height - 1 - row;
        for (DWORD x = 0; x < stride; ++x)
            bytes.push_back(static_cast<unsigned char>(x < static_cast<DWORD>(width) ? 10 * y + x : 0));
    }
    return bytes;
}

// The header of a bottom-up 24-bit image, as an attached image takes it.
inline BITMAPINFOHEADER PackedHeader(LONG width, LONG height)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    return header;
}

// An image filled from a colour function.
inline void Fill(CPackedDIB& image, const std::function<DWORD(LONG, LONG)>& colourAt)
{
    for (LONG y = 0; y < image.Height(); ++y) {
        for (LONG x = 0; x < image.Width(); ++x) {
            BYTE* pixel = image.PixelAddress(x, y);
            const DWORD value = colourAt(x, y);
            pixel[0] = static_cast<BYTE>(value >> 16);
            pixel[1] = static_cast<BYTE>(value >> 8);
            pixel[2] = static_cast<BYTE>(value);
        }
    }
}

inline void SetPixel(CPackedDIB& image, LONG x, LONG y, DWORD value)
{
    BYTE* pixel = image.PixelAddress(x, y);
    ASSERT_NE(nullptr, pixel);
    pixel[0] = static_cast<BYTE>(value >> 16);
    pixel[1] = static_cast<BYTE>(value >> 8);
    pixel[2] = static_cast<BYTE>(value);
}

inline DWORD PixelOf(const CPackedDIB& image, LONG x, LONG y)
{
    DWORD value = 0xDEADBEEF;
    image.GetPixel(x, y, value);
    return value;
}

// The rows of an image as colour values, top row first.
inline std::vector<std::vector<DWORD>> Rows(const CPackedDIB& image)
{
    std::vector<std::vector<DWORD>> rows;
    for (LONG y = 0; y < image.Height(); ++y) {
        rows.emplace_back();
        for (LONG x = 0; x < image.Width(); ++x)
            rows.back().push_back(PixelOf(image, x, y));
    }
    return rows;
}

// The bytes of a file, held by the file that reads them.
struct HeldBytes
{
    Bytes bytes;
};

class CHeldFile : private HeldBytes, public CMemoryFile
{
public:
    explicit CHeldFile(Bytes held)
        : HeldBytes{std::move(held)}, CMemoryFile(bytes.data(), static_cast<DWORD>(bytes.size()))
    {
    }
};

// A test whose log goes to "log.txt" in a folder of its own.
class LoggedTest : public ::testing::Test
{
protected:
    void SetUp() override { g_bLoggingEnabled = true; }
    void TearDown() override { g_bLoggingEnabled = false; }

    // The messages logged so far, without their time stamps; a message
    // that ends in a line break leaves an empty line.
    std::vector<std::string> LogLines() const { return testfiles::LogMessages(m_folder.PathOf("log.txt")); }

    void ClearLog() const { ::DeleteFileA(m_folder.PathOf("log.txt").c_str()); }

    TempFolder m_folder;
};

}  // namespace fixtures
