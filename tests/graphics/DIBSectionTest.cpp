/*
 * Checks that a picture file held in memory becomes a GDI bitmap with the right header, colours
 * and pixel bytes, and that drawing it, whole or by cell, touches only the pixels it should. Files
 * are built as bytes, read through one helper and drawn to a white canvas, whose pixels are
 * compared with the colour worked out for each place. A refusal shows in both the return value and
 * the log lines, so the log is compared before a later call can add to it. Damaged files and the
 * life of the bitmap handle come last.
 */
#include "graphics/DIBSection.h"

#include "graphics/GdiGuards.h"
#include "graphics/ImageFixtures.h"

#include "common/TestCanvas.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

using Strings = std::vector<std::string>;

class DIBSectionTest : public LoggedTest
{
protected:
    // The file object goes when this returns, so whatever a test draws or compares afterwards
    // comes from what the image itself holds.
    static bool Read(CDIBSection& image, const Bytes& bytes)
    {
        CHeldFile file(bytes);
        return image.ReadSection(file, nullptr);
    }
};

TEST_F(DIBSectionTest, AnEightBitFileWithAFullColourTableIsReadWithItsHeaderBlockAndDrawnInItsColours)
{
    const Bytes bytes = EightBitFile(6, 4);
    // The low two bytes of the pixel offset: 14 for the file header, 40 for the info header and 4
    // * 256 for the colour table make 1078.
    ASSERT_EQ(1078u, bytes[10] | (bytes[11] << 8));
    CDIBCellSection image;
    ASSERT_TRUE(Read(image, bytes));

    // The header block is all that lies between the file header and the pixels: 1078 - 14 = 1064
    // bytes.
    EXPECT_EQ(1064u, image.GetHeaderBlockSize());
    // Rows are padded to a multiple of 4 bytes, so 6 one-byte pixels take 8, and the 32 bytes
    // compared below include the padding.
    EXPECT_EQ(8u * 4, image.GetByteSize());
    EXPECT_EQ(0, std::memcmp(bytes.data() + 1078, image.GetPixels(), 32));
    ASSERT_NE(nullptr, image.GetHeader());
    EXPECT_EQ(0u, image.GetHeader()->biXPelsPerMeter);
    EXPECT_EQ(0u, image.GetHeader()->biClrUsed);

    CTestCanvas target(10, 10);
    ASSERT_TRUE(target.IsReady());
    ASSERT_TRUE(image.Draw(target.Get(), POINT{2, 3}, nullptr));
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 6; ++x)
            EXPECT_EQ(PaletteColour(10 * y + x), target.At(2 + x, 3 + y)) << x << "," << y;
    // The image covers columns 2 to 7 and rows 3 to 6. Column 8 is where the first padding byte
    // would show if a row were drawn at its padded length.
    EXPECT_EQ(kWhite, target.At(1, 3));
    EXPECT_EQ(kWhite, target.At(8, 3));
    EXPECT_EQ(kWhite, target.At(2, 7));
    EXPECT_TRUE(LogLines().empty());
}

// An image of few colours keeps only the entries it uses, and says how many
// in colours used; that count is set to 0 for the system all the same, so
// the table is filled out to its full length.
TEST_F(DIBSectionTest, AFileWithFewerColoursThanItsDepthHoldsIsReadAndDrawnInItsColours)
{
    const struct {
        int bitCount;
        DWORD entries;
    } cases[] = {{8, 16}, {8, 1}, {4, 3}, {4, 0}, {1, 1}};
    const LONG width = 7, height = 3;
    for (const auto& c : cases) {
        // Rounds a row up to whole 32-bit words: 7 pixels of 8 bits are 56 bits, (56 + 31) / 32 =
        // 2 words, 8 bytes; at 4 bits or 1 bit a row takes one word, 4 bytes.
        const DWORD stride = static_cast<DWORD>((c.bitCount * width + 31) / 32 * 4);
        Bytes bytes = FileHeaders(width, height, c.bitCount, c.entries, stride * height);
        PutLE(bytes, 46, c.entries, 4);
        for (DWORD i = 0; i < c.entries; ++i) {
            const DWORD value = PaletteColour(static_cast<int>(40 * i + 7));
            // A colour table entry is stored blue, green, red and a zero byte, and the colour
            // value has blue in its third byte, so the highest shift goes in first.
            bytes.insert(bytes.end(), {static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
                                       static_cast<unsigned char>(value), 0});
        }
        // Pixel (x, y) takes entry (x + y) % entries: only entries the table holds.
        auto indexAt = [&](LONG x, LONG y) { return c.entries == 0 ? 0u : static_cast<DWORD>(x + y) % c.entries; };
        for (LONG row = 0; row < height; ++row) {
            Bytes line(stride, 0);
            for (LONG x = 0; x < width; ++x) {
                const int bit = x * c.bitCount;
                // The leftmost pixel takes the highest bits of its byte. At 4 bits, pixel 0 is
                // shifted by 4 and pixel 1 by 0; at 1 bit, pixel 2 is shifted by 5. Pixels share a
                // byte, hence the OR into a line that starts as zeros.
                line[static_cast<size_t>(bit / 8)] |=
                    static_cast<unsigned char>(indexAt(x, height - 1 - row) << (8 - c.bitCount - bit % 8));
            }
            bytes.insert(bytes.end(), line.begin(), line.end());
        }

        CDIBSection image;
        ASSERT_TRUE(Read(image, bytes)) << c.bitCount << " bits, " << c.entries << " entries";
        EXPECT_EQ(0u, image.GetHeader()->biClrUsed);
        CTestCanvas target(width, height);
        ASSERT_TRUE(target.IsReady());
        ASSERT_TRUE(image.Draw(target.Get(), POINT{0, 0}, nullptr));
        for (LONG y = 0; y < height; ++y)
            for (LONG x = 0; x < width; ++x) {
                // With no entries in the file every pixel is index 0, and the filled-out part of
                // the table must give black for it.
                const DWORD expected = c.entries == 0 ? 0 : PaletteColour(static_cast<int>(40 * indexAt(x, y) + 7));
                EXPECT_EQ(expected, target.At(x, y)) << c.bitCount << " bits, " << c.entries << " entries, " << x << ","
                                                     << y;
            }
        EXPECT_TRUE(LogLines().empty()) << c.bitCount;
    }
}

TEST_F(DIBSectionTest, DrawCellCopiesOnlyThatCellOfTheImageToThePoint)
{
    const Cell cells[] = {{0, 0, 40, 30}, {40, 0, 40, 30}};
    const CellTable table = {2, cells};
    CDIBCellSection face;
    // The table is set before the read here and after it in the next test; both orders must work,
    // so reading must not drop the table.
    face.SetCellTable(&table);
    ASSERT_TRUE(Read(face, PackedFile(80, 30, Pattern)));

    CTestCanvas target(50, 40);
    ASSERT_TRUE(target.IsReady());
    ASSERT_TRUE(face.DrawCell(target.Get(), 1, POINT{5, 6}));
    // Image pixel (40 + x, y), top-down, lands at (5 + x, 6 + y).
    for (LONG y = 0; y < 30; ++y)
        for (LONG x = 0; x < 40; ++x)
            ASSERT_EQ(Pattern(40 + x, y), target.At(5 + x, 6 + y)) << x << "," << y;
    // The cell fills columns 5 to 44 and rows 6 to 35; these four pixels lie just outside its
    // left, right, top and bottom edges.
    EXPECT_EQ(kWhite, target.At(4, 6));
    EXPECT_EQ(kWhite, target.At(45, 6));
    EXPECT_EQ(kWhite, target.At(5, 5));
    EXPECT_EQ(kWhite, target.At(5, 36));
}

TEST_F(DIBSectionTest, DrawCellWithoutATableOrOutsideItDrawsNothing)
{
    const Cell cells[] = {{0, 0, 4, 4}};
    const CellTable table = {1, cells};
    CDIBCellSection face;
    ASSERT_TRUE(Read(face, PackedFile(4, 4, Pattern)));
    CTestCanvas target(8, 8);
    // Even cell 0 is refused while no table is set. With the one-cell table below, 1 is just past
    // the end and -1 just before the start.
    EXPECT_FALSE(face.DrawCell(target.Get(), 0, POINT{0, 0}));
    face.SetCellTable(&table);
    EXPECT_FALSE(face.DrawCell(target.Get(), 1, POINT{0, 0}));
    EXPECT_FALSE(face.DrawCell(target.Get(), -1, POINT{0, 0}));
    EXPECT_EQ(kWhite, target.At(1, 1));
    EXPECT_EQ(Strings(3, "CDIBCellSection::DrawCell: No such cell."), LogLines());
    // The refusals leave the image usable: the same call that failed without a table now draws.
    EXPECT_TRUE(face.DrawCell(target.Get(), 0, POINT{0, 0}));
    EXPECT_EQ(Pattern(1, 1), target.At(1, 1));
}

TEST_F(DIBSectionTest, AnEmptyImageDrawsNothing)
{
    CDIBSection image;
    CTestCanvas target(4, 4);
    EXPECT_FALSE(image.Draw(target.Get(), POINT{0, 0}, nullptr));
    EXPECT_EQ(Strings{"CDIBSection::Draw: No image to draw."}, LogLines());
    EXPECT_EQ(kWhite, target.At(0, 0));
}

// Each case damages a good file; the read must fail with its lines and leave
// the image empty, so that drawing it draws nothing.
TEST_F(DIBSectionTest, AFileThatCannotBeAFaceIsRefusedWithItsLogLines)
{
    // The damage below goes by fixed offsets: 10 is the pixel offset, 14 the info header's size,
    // 18 the width, 22 the height, 28 the bit count and 30 the compression. A pixel offset of 14 +
    // 39 leaves a header block one byte short of the 40 needed.
    const Bytes good = PackedFile(4, 2, Pattern);
    const std::string os2 = "CDIBSection::ComputeMetrics: Not a valid Windows bitmap -- probably an OS/2 bitmap";
    const std::string sizeProblem = "CDIBSection::ReadSection: BITMAPINFOHEADER size problem.";
    const struct {
        const char* what;
        const Bytes& base;
        std::function<void(Bytes&)> damage;
        Strings lines;
    } cases[] = {
        {"a cut file header", good, [](Bytes& b) { b.resize(13); }, {"CDIBSection::ReadSection: Bad file read."}},
        {"an ordinary bitmap's type", good, [](Bytes& b) { b[0] = 'B'; b[1] = 'M'; },
         {"CDIBSection::ReadSection: Not the correct file type."}},
        {"compressed", good, [](Bytes& b) { PutLE(b, 30, BI_RLE8, 4); },
         {"CDIBSection::ReadSection: Not an uncompressed format."}},
        {"an old-style header size", good, [](Bytes& b) { PutLE(b, 14, 12, 4); }, {os2, "", sizeProblem}},
        {"a header block shorter than 40 bytes", good, [](Bytes& b) { PutLE(b, 10, 14 + 39, 4); }, {sizeProblem}},
        {"a pixel offset inside the file header", good, [](Bytes& b) { PutLE(b, 10, 4, 4); }, {sizeProblem}},
        {"a header block longer than the file", good, [](Bytes& b) { PutLE(b, 10, 0xFFFFFFF0, 4); },
         {"CDIBSection::ReadSection: Bad file read."}},
        {"a cut info header", good, [](Bytes& b) { b.resize(50); }, {"CDIBSection::ReadSection: Bad file read."}},
        {"an unknown bit count", good, [](Bytes& b) { PutLE(b, 28, 7, 2); },
         {"CDIBSection::ComputeMetrics: Unsupported bit count.", sizeProblem}},
        {"top-down", good, [](Bytes& b) { PutLE(b, 22, static_cast<unsigned long>(-2), 4); },
         {"CDIBSection::ComputeMetrics: Bad image size.", sizeProblem}},
        {"width 0", good, [](Bytes& b) { PutLE(b, 18, 0, 4); },
         {"CDIBSection::ComputeMetrics: Bad image size.", sizeProblem}},
        {"a size that overflows 32 bits", good, [](Bytes& b) { PutLE(b, 18, 0x10000, 4); PutLE(b, 22, 0x10000, 4); },
         {"CDIBSection::ComputeMetrics: Bad image size.", sizeProblem}},
        {"the last pixel byte missing", good, [](Bytes& b) { b.pop_back(); },
         {"CDIBSection::ReadSection: Bad bitmap image read."}},
        {"more rows than the file holds", good, [](Bytes& b) { PutLE(b, 22, 300000, 4); },
         {"CDIBSection::ReadSection: Bad bitmap image read."}},
    };
    for (const auto& c : cases) {
        // Damages a copy, as all the cases share the one good file by reference.
        Bytes bytes = c.base;
        c.damage(bytes);
        CDIBSection image;
        // A good read first gives the image something to lose; without it, the checks for
        // emptiness would pass even if a failed read left the old picture in place.
        ASSERT_TRUE(Read(image, good)) << c.what;
        ClearLog();

        EXPECT_FALSE(Read(image, bytes)) << c.what;
        // Compared before the draw below, because drawing an empty image logs a line of its own.
        EXPECT_EQ(c.lines, LogLines()) << c.what;
        EXPECT_TRUE(image.IsEmpty()) << c.what;
        EXPECT_EQ(nullptr, image.GetHeader()) << c.what;
        CTestCanvas target(4, 4);
        EXPECT_FALSE(image.Draw(target.Get(), POINT{0, 0}, nullptr)) << c.what;
        EXPECT_EQ(kWhite, target.At(0, 0)) << c.what;
    }
}

TEST_F(DIBSectionTest, TheBitmapIsDeletedByFreeAndWhenTheImageGoes)
{
    // Kept outside the block so that the handle can still be asked about once the image has been
    // destroyed.
    HBITMAP bitmap = nullptr;
    {
        CDIBSection image;
        ASSERT_TRUE(Read(image, PackedFile(4, 2, Pattern)));
        bitmap = image.GetBitmap();
        ASSERT_EQ(OBJ_BITMAP, static_cast<int>(::GetObjectType(bitmap)));
        image.Free();
        // GetObjectType gives 0 for a handle that no longer names a GDI object, which shows that
        // the bitmap was really deleted and not just forgotten by the image.
        EXPECT_EQ(0u, ::GetObjectType(bitmap));
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(nullptr, image.GetHeader());

        // The same image must take a new file after Free; this second bitmap is left for the
        // destructor to delete.
        ASSERT_TRUE(Read(image, PackedFile(3, 3, Pattern)));
        bitmap = image.GetBitmap();
        ASSERT_EQ(OBJ_BITMAP, static_cast<int>(::GetObjectType(bitmap)));
    }
    EXPECT_EQ(0u, ::GetObjectType(bitmap));
}

}  // namespace
