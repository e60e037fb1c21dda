#include "graphics/DIBSection.h"
#include "graphics/PackedDIB.h"

#include "files/File.h"
#include "graphics/ImageFixtures.h"
#include "base/FileManager.h"

#include "common/Heaps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

// Both image readers fed damaged versions of real-form image data files:
// every load must either fail, leaving the image as the reader promises, or
// succeed with an image that lies wholly inside the data the file held.

namespace {

using namespace fixtures;

class ImageFuzzTest : public ::testing::Test
{
protected:
    // Loads the bytes into an image that held a 3 x 5 green picture and
    // checks the outcome is clean; true when the load succeeded.
    static bool PackedLoadIsClean(const Bytes& bytes, const std::string& what)
    {
        CPackedDIB image(3, 5);
        Fill(image, [](LONG, LONG) { return kGreen; });
        CHeldFile file(bytes);
        const bool loaded = image.Load(file);
        if (!loaded) {
            EXPECT_EQ(3, image.Width()) << what;
            EXPECT_EQ(5, image.Height()) << what;
            EXPECT_EQ(kGreen, PixelOf(image, 2, 4)) << what;
            return false;
        }
        EXPECT_GT(image.Width(), 0) << what;
        EXPECT_GT(image.Height(), 0) << what;
        EXPECT_EQ(static_cast<unsigned long long>(image.GetStride()) * image.Height(), image.GetByteSize()) << what;
        EXPECT_LE(54ull + image.GetByteSize(), bytes.size()) << what;
        // The corners read the first and the last pixel bytes.
        DWORD value = 0;
        EXPECT_TRUE(image.GetPixel(0, 0, value)) << what;
        EXPECT_TRUE(image.GetPixel(image.Width() - 1, image.Height() - 1, value)) << what;
        EXPECT_TRUE(image.GetMirroredPixel(0, image.Height() - 1, value)) << what;
        return true;
    }

    static bool SectionReadIsClean(const Bytes& bytes, const std::string& what)
    {
        CDIBSection image;
        CHeldFile file(bytes);
        const bool read = image.ReadSection(file, nullptr);
        if (!read) {
            EXPECT_TRUE(image.IsEmpty()) << what;
            EXPECT_EQ(nullptr, image.GetHeader()) << what;
            return false;
        }
        EXPECT_FALSE(image.IsEmpty()) << what;
        // The pixels stand where the file header says, and the file holds
        // them all; the header block may be longer than the file's when a
        // short colour table was filled out, never shorter.
        const unsigned long long pixelOffset = bytes[10] | (bytes[11] << 8) | (bytes[12] << 16) |
                                               (static_cast<unsigned long long>(bytes[13]) << 24);
        EXPECT_LE(pixelOffset + image.GetByteSize(), bytes.size()) << what;
        EXPECT_GE(image.GetHeaderBlockSize(), pixelOffset - 14) << what;
        const WORD bitCount = image.GetHeader()->biBitCount;
        const DWORD fullTable = bitCount <= 8 ? 4u << bitCount : 0;
        EXPECT_GE(image.GetHeaderBlockSize(), 40u + fullTable) << what;
        return true;
    }

    static void FeedBoth(const Bytes& bytes, const std::string& what)
    {
        PackedLoadIsClean(bytes, what);
        SectionReadIsClean(bytes, what);
    }

    static Bytes Truncated(const Bytes& bytes, size_t length) { return Bytes(bytes.begin(), bytes.begin() + length); }

    // The header fields a damaged file may carry anything in, and values
    // at the edges of what each can hold.
    static void FeedExtremeHeaders(const Bytes& good, const std::string& name)
    {
        const struct {
            size_t offset;
            int size;
        } fields[] = {{0, 2},  {2, 4},  {6, 2},  {8, 2},  {10, 4}, {14, 4}, {18, 4}, {22, 4},
                      {26, 2}, {28, 2}, {30, 4}, {34, 4}, {38, 4}, {42, 4}, {46, 4}, {50, 4}};
        const unsigned long values[] = {0,      1,          2,          3,          4,          8,
                                        12,     16,         24,         32,         40,         54,
                                        0x7F,   0x80,       0xFF,       0x436,      0x7FFF,     0x8000,
                                        0xFFFF, 0x10000,    0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
        for (const auto& field : fields) {
            for (unsigned long value : values) {
                Bytes bytes = good;
                PutLE(bytes, field.offset, value, field.size);
                const std::string what = name + " field " + std::to_string(field.offset) + " = " + std::to_string(value);
                FeedBoth(bytes, what);
                // The same damage in a file cut short inside the pixels.
                FeedBoth(Truncated(bytes, bytes.size() - 1), what + ", cut by a byte");
            }
        }
    }

    static void FeedRandomDamage(const Bytes& good, const std::string& name, int versions, unsigned seed)
    {
        std::mt19937 random(seed);
        for (int version = 0; version < versions; ++version) {
            Bytes bytes = good;
            const int hits = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < hits; ++i) {
                // Mostly in the headers, where damage changes what is read.
                const size_t limit = random() % 4 != 0 ? std::min<size_t>(bytes.size(), 64) : bytes.size();
                bytes[random() % limit] = static_cast<unsigned char>(random());
            }
            if (random() % 3 == 0)
                bytes.resize(random() % (bytes.size() + 1));
            FeedBoth(bytes, name + " random version " + std::to_string(version));
        }
    }
};

TEST_F(ImageFuzzTest, ARealFormFileCutAtEveryLengthIsRefusedByBothReadersUntilItIsWhole)
{
    for (const Bytes& good : {PackedFile(13, 7, Pattern), EightBitFile(5, 3)}) {
        const bool packed = good[28] == 24;
        for (size_t length = 0; length < good.size(); ++length) {
            const Bytes bytes = Truncated(good, length);
            const std::string what = "cut at " + std::to_string(length);
            EXPECT_FALSE(PackedLoadIsClean(bytes, what));
            EXPECT_FALSE(SectionReadIsClean(bytes, what));
        }
        EXPECT_EQ(packed, PackedLoadIsClean(good, "whole"));
        EXPECT_TRUE(SectionReadIsClean(good, "whole"));
    }
    EXPECT_TRUE(HeapsAreSound());
}

TEST_F(ImageFuzzTest, HeaderFieldsAtExtremeValuesLoadCleanlyOrNotAtAll)
{
    FeedExtremeHeaders(PackedFile(13, 7, Pattern), "24-bit");
    FeedExtremeHeaders(EightBitFile(5, 3), "8-bit");
    EXPECT_TRUE(HeapsAreSound());
}

TEST_F(ImageFuzzTest, ThousandsOfRandomlyDamagedFilesLoadCleanlyOrNotAtAll)
{
    FeedRandomDamage(PackedFile(13, 7, Pattern), "24-bit", 3000, 20261220);
    FeedRandomDamage(EightBitFile(5, 3), "8-bit", 1000, 4);
    EXPECT_TRUE(HeapsAreSound());
}

// The same through real files on disk, read mapped by the 24-bit reader and
// with plain reads by the face reader.
TEST_F(ImageFuzzTest, CutFilesOnDiskAreRefusedThroughTheFileLayer)
{
    TempFolder folder;
    g_programFolder = folder.Path();
    const Bytes good = PackedFile(13, 7, Pattern);
    for (size_t length = 0; length <= good.size(); length += (length < 60 ? 1 : 17)) {
        TempFolder::WriteBytes(folder.PathOf("cut.dat"), Truncated(good, length));
        CPackedDIB image(3, 5);
        EXPECT_FALSE(image.LoadFile("\\cut.dat")) << length;
        EXPECT_EQ(3, image.Width()) << length;

        CFile file(false);
        ASSERT_NE(nullptr, file.OpenRead("\\cut.dat"));
        CDIBSection face;
        EXPECT_FALSE(face.ReadSection(file, nullptr)) << length;
        EXPECT_TRUE(face.IsEmpty()) << length;
        file.Close();
    }
    TempFolder::WriteBytes(folder.PathOf("whole.dat"), good);
    CPackedDIB image(3, 5);
    EXPECT_TRUE(image.LoadFile("\\whole.dat"));
    g_programFolder.clear();
}

// When PLAKORA_DATA2 names a folder of generated data files, a few of them
// are read whole and then damaged in the same ways.
TEST_F(ImageFuzzTest, GeneratedDataFilesLoadAndTheirDamagedVersionsLoadCleanly)
{
    const char* setting = std::getenv("PLAKORA_DATA2");
    if (setting == nullptr || *setting == '\0')
        GTEST_SKIP() << "PLAKORA_DATA2 names no folder of generated data files";
    // A path of the machine that runs Wine is reached through drive Z:.
    std::string folder = setting;
    if (folder[0] == '/') {
        std::replace(folder.begin(), folder.end(), '/', '\\');
        folder = "Z:" + folder;
    }

    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "\\*.dat").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do
            names.push_back(found.cFileName);
        while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    if (names.empty())
        GTEST_SKIP() << "no data files in " << folder;
    std::sort(names.begin(), names.end());

    // A handful spread over the folder: backgrounds, faces, stickers.
    const size_t samples = std::min<size_t>(names.size(), 6);
    for (size_t i = 0; i < samples; ++i) {
        const std::string& name = names[i * names.size() / samples];
        const Bytes good = TempFolder::ReadBytes(folder + "\\" + name);
        ASSERT_GE(good.size(), 54u) << name;
        EXPECT_TRUE(SectionReadIsClean(good, name)) << name;
        if (good[28] == 24) {
            EXPECT_TRUE(PackedLoadIsClean(good, name)) << name;
        }

        for (size_t k = 0; k < 64; ++k) {
            const size_t length = k < 60 ? k : good.size() - 1 - (k - 60) * (good.size() / 8);
            FeedBoth(Truncated(good, std::min(length, good.size() - 1)), name + " cut");
        }
        FeedRandomDamage(good, name, 40, static_cast<unsigned>(i));
    }
    EXPECT_TRUE(HeapsAreSound());
}

}  // namespace
