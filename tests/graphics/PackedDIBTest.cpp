/*
 * Exercises CPackedDIB, a 24-bit image stored bottom row first, on what it accepts, what it draws
 * and what it must leave untouched. Pixels are often filled from Pattern, which gives a colour for
 * a coordinate pair, so that a read from the wrong place shows as a wrong colour. Loads take bytes
 * through an in-memory file, or a file on disk once the program folder is set. Stored rows are
 * padded to a multiple of four bytes while coordinates count from the top left, and the expected
 * offsets follow from those two rules.
 */
#include "graphics/PackedDIB.h"

#include "graphics/ImageFixtures.h"
#include "base/FileManager.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

using Strings = std::vector<std::string>;

// Builds on LoggedTest, so a test can compare the lines that the image logs through LogLines.
class PackedDIBTest : public LoggedTest
{
protected:
    // An image loaded from file bytes through an in-memory file.
    static bool LoadBytes(CPackedDIB& image, const Bytes& bytes)
    {
        CHeldFile file(bytes);
        return image.Load(file);
    }
};

TEST_F(PackedDIBTest, AFileOfWidthFiveHasStrideSixteenAndKeepsItsPaddingBytes)
{
    // Five pixels take 15 bytes, rounded up to a stride of 16, so each row ends in one padding
    // byte. The filler 0xA5 makes that byte recognisable, and three rows give the 48 bytes
    // expected below.
    const Bytes bytes = PackedFile(5, 3, Pattern, 0xA5);
    // Starting at 32 x 32 shows that the load replaces the size the image had before.
    CPackedDIB image(32, 32);
    ASSERT_TRUE(LoadBytes(image, bytes));

    EXPECT_EQ(5, image.Width());
    EXPECT_EQ(3, image.Height());
    EXPECT_EQ(16u, image.GetStride());
    EXPECT_EQ(48u, image.GetByteSize());
    // The stored rows are the file's bytes after the 54 header bytes, the
    // single padding byte of each row included.
    EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()), Bytes(image.GetPixels(), image.GetPixels() + 48));
    // Index 15 is the last byte of the first stored row, which is the bottom one, y 2.
    EXPECT_EQ(0xA5, image.GetPixels()[15]);
    EXPECT_EQ(Pattern(4, 2), PixelOf(image, 4, 2));
    EXPECT_EQ(Pattern(0, 0), PixelOf(image, 0, 0));
}

TEST_F(PackedDIBTest, PixelsOutsideTheImageAreRefusedWithValueZero)
{
    CPackedDIB image(4, 3);
    Fill(image, Pattern);
    const struct {
        LONG x, y;
    } outside[] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}, {4, 3}};
    for (const auto& c : outside) {
        // A non-zero start value proves that the refused call itself writes the zero.
        DWORD value = 0x12345678;
        EXPECT_FALSE(image.GetPixel(c.x, c.y, value)) << c.x << "," << c.y;
        EXPECT_EQ(0u, value);
        value = 0x12345678;
        EXPECT_FALSE(image.GetMirroredPixel(c.x, c.y, value)) << c.x << "," << c.y;
        EXPECT_EQ(0u, value);
        EXPECT_EQ(nullptr, image.PixelAddress(c.x, c.y));
    }
    // Five points, each read once plain and once mirrored, give ten lines. PixelAddress answers
    // the same points with null and logs nothing, otherwise there would be fifteen.
    EXPECT_EQ(Strings(10, "Out of range pixel coords"), LogLines());
}

TEST_F(PackedDIBTest, TheBottomRightPixelIsTheLastOfTheFirstStoredRow)
{
    CPackedDIB image(4, 3);
    Fill(image, Pattern);
    DWORD value = 0;
    ASSERT_TRUE(image.GetPixel(3, 2, value));
    EXPECT_EQ(Pattern(3, 2), value);
    // The bottom row has offset 0, so the address depends on x alone: 3 pixels of 3 bytes make 9.
    // With a stride of 12, the top row starts at byte 24.
    EXPECT_EQ(image.GetPixels() + 9, image.PixelAddress(3, 2));
    // The top-left pixel starts the last stored row.
    EXPECT_EQ(image.GetPixels() + 2 * image.GetStride(), image.PixelAddress(0, 0));
}

TEST_F(PackedDIBTest, TheMirroredPixelIsCountedFromTheRightEdge)
{
    CPackedDIB image(4, 3);
    Fill(image, Pattern);
    // Mirroring changes x alone: x 0 reads column 3 and x 3 reads column 0, both still in row 1.
    for (LONG x = 0; x < 4; ++x) {
        DWORD value = 0;
        ASSERT_TRUE(image.GetMirroredPixel(x, 1, value));
        EXPECT_EQ(Pattern(3 - x, 1), value);
    }
}

TEST_F(PackedDIBTest, CreateMakesAnUncompressedTwentyFourBitHeader)
{
    CPackedDIB image(32, 32);
    // Seven pixels take 21 bytes, padded to 24, and two rows make the 48 bytes checked below. The
    // header's biSizeImage stays 0, which the format permits for BI_RGB, so the size is taken from
    // GetByteSize instead.
    ASSERT_TRUE(image.Create(7, 2));
    const BITMAPINFOHEADER* header = image.GetHeader();
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(40u, header->biSize);
    EXPECT_EQ(7, header->biWidth);
    EXPECT_EQ(2, header->biHeight);
    EXPECT_EQ(1, header->biPlanes);
    EXPECT_EQ(24, header->biBitCount);
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), header->biCompression);
    EXPECT_EQ(0u, header->biSizeImage);
    EXPECT_EQ(48u, image.GetByteSize());
    const RECT rect = image.GetRect();
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(7, rect.right);
    EXPECT_EQ(2, rect.bottom);
}

TEST_F(PackedDIBTest, CreateOfASizeNoImageCanHaveLeavesNoHeader)
{
    // The last two sizes are positive but too big. A width of 0x7FFFFFFF overflows 32 bits once
    // multiplied by three. 40000 x 40000 needs 120000 * 40000 = 4,800,000,000 bytes, which would
    // wrap to the plausible 505,032,704 in 32-bit arithmetic.
    const struct {
        LONG width, height;
    } cases[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -1}, {0x7FFFFFFF, 1}, {40000, 40000}};
    for (const auto& c : cases) {
        // The image begins with a usable 32 x 32 header, so the checks show that a failed Create
        // discards the old image. A failed Attach or Load, by contrast, keeps it.
        CPackedDIB image(32, 32);
        EXPECT_FALSE(image.Create(c.width, c.height)) << c.width << " x " << c.height;
        EXPECT_EQ(nullptr, image.GetHeader());
        EXPECT_EQ(nullptr, image.GetPixels());
        EXPECT_EQ(0, image.Width());
        DWORD value = 0;
        EXPECT_FALSE(image.GetPixel(0, 0, value));
    }
}

TEST_F(PackedDIBTest, AnAttachedImageDrawsIntoTheCallersMemory)
{
    const BITMAPINFOHEADER header = PackedHeader(2, 2);
    // Two pixels take 6 bytes, padded to 8, so two rows fill these 16 bytes exactly.
    BYTE memory[16] = {};

    CPackedDIB buffer(32, 32);
    EXPECT_FALSE(buffer.Attach(nullptr, memory));
    EXPECT_FALSE(buffer.Attach(&header, nullptr));
    ASSERT_TRUE(buffer.Attach(&header, memory));
    EXPECT_EQ(2, buffer.Width());
    // The pixels are the caller's array itself, not a copy, which is why the blit below can be
    // checked by reading memory directly.
    EXPECT_EQ(memory, buffer.GetPixels());

    CPackedDIB source(2, 2);
    Fill(source, [](LONG, LONG) { return kRed; });
    source.Blit(&buffer, 0, 0, 2, 2, 0, 0, CPackedDIB::kNoColourKey);
    // Bottom row first: red is blue 0, green 0, red 0xFF.
    EXPECT_EQ(0xFF, memory[2]);
    // The second stored row starts at byte 8. Its pixel at x 1 starts 3 bytes further on, and red
    // is the third byte of a pixel, hence 8 + 5.
    EXPECT_EQ(0xFF, memory[8 + 5]);
}

TEST_F(PackedDIBTest, AttachRefusesAHeaderThatDoesNotDescribeABottomUpTwentyFourBitImage)
{
    const BITMAPINFOHEADER good = PackedHeader(2, 2);
    BYTE memory[16] = {};
    const struct {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*damage)(BITMAPINFOHEADER&);
    } cases[] = {
        {"top-down", [](BITMAPINFOHEADER& h) { h.biHeight = -2; }},
        {"32 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }},
        {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
        {"no width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so a refusal can be put down to that one field.
        BITMAPINFOHEADER header = good;
        c.damage(header);
        CPackedDIB image(3, 3);
        EXPECT_FALSE(image.Attach(&header, memory)) << c.what;
        // The 3 x 3 size differs from the 2 x 2 header, so it shows that a refused Attach did not
        // take over the new size.
        EXPECT_EQ(3, image.Width()) << c.what;
    }
}

// A 3 x 3 sticker with a magenta frame round a red centre, copied at (1, 1)
// onto a white 5 x 5 image: what shows at a frame pixel and at the centre.
TEST_F(PackedDIBTest, AKeyedBlitLeavesOutExactlyThePixelsEqualToTheKey)
{
    CPackedDIB sticker(3, 3);
    Fill(sticker, [](LONG x, LONG y) { return x == 1 && y == 1 ? kRed : kMagenta; });
    // The third key has magenta in its low 24 bits but a non-zero top byte. It must match nothing,
    // so the comparison may not mask the key down to its colour part.
    const struct {
        DWORD key;
        DWORD frame;
        DWORD centre;
    } cases[] = {
        {0x00FF00FF, kWhite, kRed},    // magenta is transparent
        {0xFFFFFFFF, kMagenta, kRed},  // no key: a plain copy
        {0xFFFF00FF, kMagenta, kRed},  // above 0x00FFFFFF: matches nothing
        {kRed, kMagenta, kWhite},
    };
    // Copied to (1, 1), the sticker covers 1 to 3 in both directions. Its frame corners land on
    // (1, 1) and (3, 3) and its centre on (2, 2), while (0, 0) and (4, 4) lie outside and must
    // stay white.
    for (const auto& c : cases) {
        CPackedDIB page(5, 5);
        Fill(page, [](LONG, LONG) { return kWhite; });
        sticker.Blit(&page, 1, 1, 3, 3, 0, 0, c.key);
        EXPECT_EQ(c.frame, PixelOf(page, 1, 1)) << std::hex << c.key;
        EXPECT_EQ(c.frame, PixelOf(page, 3, 3)) << std::hex << c.key;
        EXPECT_EQ(c.centre, PixelOf(page, 2, 2)) << std::hex << c.key;
        EXPECT_EQ(kWhite, PixelOf(page, 0, 0)) << std::hex << c.key;
        EXPECT_EQ(kWhite, PixelOf(page, 4, 4)) << std::hex << c.key;
    }
}

TEST_F(PackedDIBTest, MirrorBlitReadsTheSourceRightToLeft)
{
    const DWORD a = kRed, b = kGreen, c = kBlue;
    CPackedDIB row(3, 1);
    Fill(row, [&](LONG x, LONG) { return x == 0 ? a : x == 1 ? b : c; });
    // The source x counts from the right edge: output column i reads source column 2 - sourceX -
    // i. With source x 1 and width 2 that is columns 1 and 0, giving b then a, and the rest of the
    // output stays white.
    const struct {
        LONG sourceX, width;
        std::vector<DWORD> written;
    } cases[] = {
        {0, 3, {c, b, a, kWhite}},
        {1, 2, {b, a, kWhite, kWhite}},
        {2, 1, {a, kWhite, kWhite, kWhite}},
    };
    for (const auto& k : cases) {
        // No pixel of the row is magenta, so the keyed copy must give the same result as the plain
        // one.
        for (DWORD key : {CPackedDIB::kNoColourKey, kMagenta}) {
            CPackedDIB out(4, 1);
            Fill(out, [](LONG, LONG) { return kWhite; });
            row.MirrorBlit(&out, 0, 0, k.width, 1, k.sourceX, 0, key);
            EXPECT_EQ(k.written, Rows(out)[0]) << "source x " << k.sourceX << " key " << std::hex << key;
        }
    }
}

TEST_F(PackedDIBTest, MirrorBlitLeavesOutTheKeyedPixels)
{
    CPackedDIB row(3, 1);
    Fill(row, [](LONG x, LONG) { return x == 1 ? kMagenta : kRed; });
    CPackedDIB out(3, 1);
    Fill(out, [](LONG, LONG) { return kWhite; });
    // The row is symmetrical, so the skipped pixel stays in the middle and the white beneath it
    // shows through.
    row.MirrorBlit(&out, 0, 0, 3, 1, 0, 0, kMagenta);
    EXPECT_EQ((std::vector<DWORD>{kRed, kWhite, kRed}), Rows(out)[0]);
}

TEST_F(PackedDIBTest, ABlitOfNoWidthOrNoHeightWritesNothing)
{
    CPackedDIB source(3, 3);
    Fill(source, [](LONG, LONG) { return kRed; });
    // Negative sizes count as nothing to copy; they do not turn the rectangle round.
    const struct {
        LONG width, height;
    } cases[] = {{0, 3}, {3, 0}, {-2, 3}, {3, -2}};
    for (const auto& c : cases) {
        CPackedDIB out(3, 3);
        Fill(out, [](LONG, LONG) { return kWhite; });
        source.Blit(&out, 0, 0, c.width, c.height, 0, 0, CPackedDIB::kNoColourKey);
        source.MirrorBlit(&out, 0, 0, c.width, c.height, 0, 0, CPackedDIB::kNoColourKey);
        EXPECT_EQ(std::vector<std::vector<DWORD>>(3, std::vector<DWORD>(3, kWhite)), Rows(out));
    }
    // A null destination has no result to compare: the test passes if the call simply returns.
    source.Blit(nullptr, 0, 0, 3, 3, 0, 0, CPackedDIB::kNoColourKey);
}

TEST_F(PackedDIBTest, ARectangleReachingOutsideEitherImageCopiesOnlyWhatLiesInsideBoth)
{
    CPackedDIB source(3, 3);
    Fill(source, Pattern);
    CPackedDIB out(4, 4);
    Fill(out, [](LONG, LONG) { return kWhite; });
    // Starts one pixel above and left of the destination and runs past the
    // source's right and bottom edges.
    source.Blit(&out, -1, -1, 10, 10, 0, 0, CPackedDIB::kNoColourKey);
    // The cut at the top left moves the source start by the same amount, so page pixel (0, 0)
    // shows source (1, 1). Columns 0 and 1 take source columns 1 and 2; column 2 would need source
    // column 3, which does not exist, and stays white.
    const auto rows = Rows(out);
    EXPECT_EQ((std::vector<DWORD>{Pattern(1, 1), Pattern(2, 1), kWhite, kWhite}), rows[0]);
    EXPECT_EQ((std::vector<DWORD>{Pattern(1, 2), Pattern(2, 2), kWhite, kWhite}), rows[1]);
    EXPECT_EQ(std::vector<DWORD>(4, kWhite), rows[2]);

    // A mirrored copy cut the same way keeps each column's mirror source.
    Fill(out, [](LONG, LONG) { return kWhite; });
    // Three columns are asked for at x 2 but the page has room for two. They read source columns 2
    // and 1, and the cut drops column 0. Computing the mirror from the shortened width would shift
    // the picture.
    source.MirrorBlit(&out, 2, 0, 3, 1, 0, 0, kMagenta);
    EXPECT_EQ((std::vector<DWORD>{kWhite, kWhite, Pattern(2, 0), Pattern(1, 0)}), Rows(out)[0]);
}

// Each case damages a good 4 x 2 file; the load must fail, log its line and
// leave the image it was given as it was.
TEST_F(PackedDIBTest, AFileNotOfTheAcceptedFormIsRefusedAndTheImageKept)
{
    // Four pixels make a 12-byte row without padding, so the good file is 54 header bytes plus 24
    // pixel bytes, 78 in all.
    const Bytes good = PackedFile(4, 2, Pattern);
    // PutLE takes the offset, the value and the number of bytes to write. Several cases sit right
    // at a limit: 13 and 53 bytes are each one short of a complete header, and a third row needs
    // 36 pixel bytes where 24 exist. For 0x10000 x 0x10000 the size is 3 * 2^32, whose low 32 bits
    // are zero, so a wrapped size would seem to fit the file. The gap case is consistent in
    // itself, yet pixels must follow the headers directly.
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"an ordinary bitmap's type", [](Bytes& b) { b[0] = 'B'; b[1] = 'M'; }},
        {"empty", [](Bytes& b) { b.clear(); }},
        {"a cut file header", [](Bytes& b) { b.resize(13); }},
        {"a cut info header", [](Bytes& b) { b.resize(53); }},
        {"no pixels", [](Bytes& b) { b.resize(54); }},
        {"the last pixel byte missing", [](Bytes& b) { b.pop_back(); }},
        {"8 bits a pixel", [](Bytes& b) { PutLE(b, 28, 8, 2); }},
        {"32 bits a pixel", [](Bytes& b) { PutLE(b, 28, 32, 2); }},
        {"compressed", [](Bytes& b) { PutLE(b, 30, BI_RLE8, 4); }},
        {"colours used", [](Bytes& b) { PutLE(b, 46, 4, 4); }},
        {"pixels after a gap", [](Bytes& b) { PutLE(b, 10, 58, 4); b.insert(b.begin() + 54, 4, 0); }},
        {"an old-style header size", [](Bytes& b) { PutLE(b, 14, 12, 4); }},
        {"width 0", [](Bytes& b) { PutLE(b, 18, 0, 4); }},
        {"height 0", [](Bytes& b) { PutLE(b, 22, 0, 4); }},
        {"negative width", [](Bytes& b) { PutLE(b, 18, static_cast<unsigned long>(-4), 4); }},
        {"top-down", [](Bytes& b) { PutLE(b, 22, static_cast<unsigned long>(-2), 4); }},
        {"largest width", [](Bytes& b) { PutLE(b, 18, 0x7FFFFFFF, 4); }},
        {"largest height", [](Bytes& b) { PutLE(b, 22, 0x7FFFFFFF, 4); }},
        {"a size that overflows 32 bits", [](Bytes& b) { PutLE(b, 18, 0x10000, 4); PutLE(b, 22, 0x10000, 4); }},
        {"more rows than the file holds", [](Bytes& b) { PutLE(b, 22, 3, 4); }},
    };
    for (const auto& c : cases) {
        // Lines pile up across the loop, and each case expects exactly one.
        ClearLog();
        Bytes bytes = good;
        c.damage(bytes);
        CPackedDIB image(3, 5);
        Fill(image, [](LONG, LONG) { return kGreen; });
        // Comparing this address afterwards shows that the old pixel block was kept, not replaced
        // by an equal one.
        const BYTE* pixels = image.GetPixels();

        EXPECT_FALSE(LoadBytes(image, bytes)) << c.what;
        EXPECT_EQ(Strings{"Not a bitmap file"}, LogLines()) << c.what;
        EXPECT_EQ(3, image.Width()) << c.what;
        EXPECT_EQ(5, image.Height()) << c.what;
        EXPECT_EQ(pixels, image.GetPixels()) << c.what;
        EXPECT_EQ(std::vector<std::vector<DWORD>>(5, std::vector<DWORD>(3, kGreen)), Rows(image)) << c.what;
    }
}

TEST_F(PackedDIBTest, LoadReadsFromTheFilesCurrentPositionAndTrailingBytesDoNoHarm)
{
    // Three bytes stand before the image, so its headers start at position 3 and its pixels at 57.
    // The load must measure from where the file stands, not from its beginning.
    Bytes bytes = {1, 2, 3};
    const Bytes image = PackedFile(2, 2, Pattern);
    bytes.insert(bytes.end(), image.begin(), image.end());
    bytes.insert(bytes.end(), 10, 0xEE);
    CHeldFile file(bytes);
    ASSERT_TRUE(file.Seek(3, 0));
    CPackedDIB loaded(32, 32);
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(Pattern(1, 1), PixelOf(loaded, 1, 1));
    EXPECT_TRUE(LogLines().empty());
}

// Adds a program folder on disk for LoadFile, which resolves its names against the global
// g_programFolder.
class PackedDIBFileTest : public PackedDIBTest
{
protected:
    void SetUp() override
    {
        PackedDIBTest::SetUp();
        g_programFolder = m_folder.Path();
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
    }
    void TearDown() override
    {
        // The folder name is a global, so it is cleared to keep it from reaching later tests.
        g_programFolder.clear();
        PackedDIBTest::TearDown();
    }
};

TEST_F(PackedDIBFileTest, LoadFileReadsADataFileNamedRelativeToTheProgramFolder)
{
    TempFolder::WriteBytes(m_folder.PathOf("data2\\p0001.dat"), PackedFile(6, 4, Pattern));
    CPackedDIB image(32, 32);
    ASSERT_TRUE(image.LoadFile("\\data2\\p0001.dat"));
    EXPECT_EQ(6, image.Width());
    EXPECT_EQ(Pattern(5, 3), PixelOf(image, 5, 3));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(PackedDIBFileTest, LoadFileOfAMissingOrBrokenFileFailsWithItsLines)
{
    Bytes broken = PackedFile(6, 4, Pattern);
    // Spoils the second type byte, so the file opens but its content is refused.
    broken[1] = 'X';
    TempFolder::WriteBytes(m_folder.PathOf("data2\\broken.dat"), broken);
    // A file that cannot be opened logs one line. One that opens but is refused logs two, the
    // inner load's line before LoadFile's own.
    const struct {
        const char* name;
        Strings lines;
    } cases[] = {
        {"\\data2\\missing.dat", {"Failed to open file"}},
        {"\\data2\\broken.dat", {"Not a bitmap file", "Failed to load file"}},
    };
    for (const auto& c : cases) {
        ClearLog();
        CPackedDIB image(32, 32);
        EXPECT_FALSE(image.LoadFile(c.name)) << c.name;
        EXPECT_EQ(c.lines, LogLines()) << c.name;
        EXPECT_EQ(32, image.Width()) << c.name;
    }
}

}  // namespace
