/*
 * Checks that CNewFile stores bytes under a name that nothing in the folder holds yet, and that it
 * returns the path it took, or an empty string when nothing could be written. NameFor is tested
 * alone on plain strings. The fixture's tests call Write on a temporary folder, build the expected
 * path from that same folder and read the file back through TempFolder.
 */
#include "files/NewFile.h"

#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class NewFileTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_folder.PathOf(name); }
    // Stem and extension are fixed, so repeated calls within one test compete for the same name.
    std::string Write(const Bytes& bytes)
    {
        return CNewFile::Write(m_folder.Path(), "Page 2026-12-21 19-30-05", ".png", bytes.data(), bytes.size());
    }

    TempFolder m_folder;
};

TEST(NewFileNameTest, TheFirstNameIsTheStemAndTheOthersAreNumberedFromTwo)
{
    const struct {
        int copy;
        const char* name;
    } cases[] = {
        {1, "Page.png"}, {2, "Page (2).png"}, {3, "Page (3).png"}, {10, "Page (10).png"}, {1000, "Page (1000).png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, CNewFile::NameFor("Page", c.copy, ".png")) << c.copy;
}

TEST_F(NewFileTest, AFreeNameGetsTheBytes)
{
    const Bytes bytes = {1, 2, 3, 4, 5};
    EXPECT_EQ(Path("Page 2026-12-21 19-30-05.png"), Write(bytes));
    EXPECT_EQ(bytes, TempFolder::ReadBytes(Path("Page 2026-12-21 19-30-05.png")));
}

TEST_F(NewFileTest, WhatHasANameAlreadyIsNeverWrittenOverAndTheNextFreeNumberIsTaken)
{
    // The first name a file, the second a folder, the fourth a file: the
    // third is the first free one.
    const Bytes first = {9, 9}, fourth = {4};
    TempFolder::WriteBytes(Path("Page 2026-12-21 19-30-05.png"), first);
    ASSERT_TRUE(::CreateDirectoryA(Path("Page 2026-12-21 19-30-05 (2).png").c_str(), nullptr));
    TempFolder::WriteBytes(Path("Page 2026-12-21 19-30-05 (4).png"), fourth);

    EXPECT_EQ(Path("Page 2026-12-21 19-30-05 (3).png"), Write({7, 7, 7}));
    // With 3 taken by the call before and 4 from the outset, this one has to skip both and land on
    // 5.
    EXPECT_EQ(Path("Page 2026-12-21 19-30-05 (5).png"), Write({8}));
    EXPECT_EQ(first, TempFolder::ReadBytes(Path("Page 2026-12-21 19-30-05.png")));
    EXPECT_EQ(fourth, TempFolder::ReadBytes(Path("Page 2026-12-21 19-30-05 (4).png")));
    EXPECT_EQ((Bytes{7, 7, 7}), TempFolder::ReadBytes(Path("Page 2026-12-21 19-30-05 (3).png")));
}

TEST_F(NewFileTest, AFolderThatIsNotThereOrIsAFileWritesNothing)
{
    const Bytes bytes = {1};
    TempFolder::WriteBytes(Path("file"), bytes);
    // One path leads nowhere, the other to a file; either way the empty string is the sign of
    // failure, not an exception.
    for (const char* folder : {"missing", "file"}) {
        EXPECT_EQ("", CNewFile::Write(Path(folder), "Page", ".png", bytes.data(), bytes.size())) << folder;
    }
    EXPECT_EQ(bytes, TempFolder::ReadBytes(Path("file")));
}

TEST_F(NewFileTest, AFileOfSeveralPiecesIsWrittenWhole)
{
    // The shift binds before the or: 3145728 + 123 = 3145851 bytes, an odd size that no even piece
    // size divides.
    Bytes big(3u << 20 | 123);
    // Neighbouring bytes differ by 7 modulo 256, so a byte lost or doubled at the edge of a piece
    // shows.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 7);
    const std::string path = CNewFile::Write(m_folder.Path(), "big", ".bin", big.data(), big.size());
    ASSERT_EQ(Path("big.bin"), path);
    EXPECT_EQ(big, TempFolder::ReadBytes(path));
}

}  // namespace
