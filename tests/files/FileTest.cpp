/*
 * Pins down how CFile joins names to the program folder and how reading, seeking, writing and
 * closing move its position and report failure. The constructor flag selects mapped or unmapped
 * access, and tests that loop over both expect the same answer from each. The two differ when a
 * read runs past the end: both deliver the bytes that are left, but the mapped one returns false
 * and the unmapped one true. The program folder is a global that the fixture sets before each test
 * and clears afterwards.
 */
#include "files/File.h"

#include "common/TempFolder.h"
#include "base/FileManager.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Every test works in its own folder, recorded as the program folder, so
// relative names such as "\hundred.dat" resolve inside it.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_programFolder = m_folder.Path();
        std::vector<unsigned char> hundred(100);
        // Each byte holds its own offset, so a value read from hundred.dat tells where it was read
        // from.
        std::iota(hundred.begin(), hundred.end(), 0);
        TempFolder::WriteBytes(m_folder.PathOf("hundred.dat"), hundred);
        TempFolder::WriteBytes(m_folder.PathOf("empty.dat"), {});
    }
    void TearDown() override { g_programFolder.clear(); }

    TempFolder m_folder;
};

TEST_F(FileTest, MakePathJoinsTheProgramFolderAndTheNameWithNothingBetween)
{
    // The join is plain concatenation, so a name has to bring its own leading backslash and an
    // empty name gives the bare folder.
    g_programFolder = "C:\\album";
    EXPECT_EQ("C:\\album\\data2\\p0001.dat", CFile::MakePath("\\data2\\p0001.dat"));
    EXPECT_EQ("C:\\album", CFile::MakePath(""));
}

TEST_F(FileTest, MakePathWithNoProgramFolderIsTheNameItself)
{
    g_programFolder.clear();
    EXPECT_EQ("\\data2\\p0001.dat", CFile::MakePath("\\data2\\p0001.dat"));
}

TEST_F(FileTest, SetProgramFolderTakesTheCurrentFolderWithoutATrailingBackslash)
{
    // Clearing the folder set by the fixture makes sure that the value compared below comes from
    // SetProgramFolder.
    g_programFolder.clear();
    CFileManager::SetProgramFolder();
    char current[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_EQ(current, g_programFolder);
    // Names start with a backslash, so one at the end of the folder would be doubled in each path.
    EXPECT_NE('\\', g_programFolder.back());
}

TEST_F(FileTest, OpenReadOfAMissingFileReturnsNone)
{
    for (bool mapped : {true, false}) {
        CFile file(mapped);
        EXPECT_EQ(nullptr, file.OpenRead("\\missing.dat")) << mapped;
        // Close also succeeds when the open before it failed.
        EXPECT_TRUE(file.Close());
    }
}

TEST_F(FileTest, AMappedHundredByteFileReadsSeeksAndStopsAtItsEnd)
{
    CFile file(true);
    ASSERT_NE(nullptr, file.OpenRead("\\hundred.dat"));
    EXPECT_EQ(100u, file.GetSize());

    unsigned char buffer[32] = {};
    DWORD count = 0;
    EXPECT_TRUE(file.Read(buffer, 14, &count));
    EXPECT_EQ(14u, count);
    EXPECT_EQ(14u, file.GetPosition());
    EXPECT_EQ(13, buffer[13]);

    // Origin 1 counts from the current position: 14 - 10 = 4.
    EXPECT_TRUE(file.Seek(-10, 1));
    EXPECT_EQ(4u, file.GetPosition());
    // Origin 2 counts backwards from the end, so a positive offset moves into the file: 100 - 10 =
    // 90.
    EXPECT_TRUE(file.Seek(10, 2));
    EXPECT_EQ(90u, file.GetPosition());

    // The filler shows which bytes the next read touches: ten are replaced and buffer[10] must
    // stay 0xEE.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    ::SetLastError(0);
    // Only 10 of the 20 bytes exist. The call fails, yet it copies those 10, reports them in count
    // and moves to the end.
    EXPECT_FALSE(file.Read(buffer, 20, &count));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), ::GetLastError());
    EXPECT_EQ(10u, count);
    EXPECT_EQ(100u, file.GetPosition());
    EXPECT_EQ(90, buffer[0]);
    EXPECT_EQ(99, buffer[9]);
    EXPECT_EQ(0xEE, buffer[10]);

    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, AnUnmappedReadPastTheEndReturnsTrueWithTheShorterCount)
{
    CFile file(false);
    ASSERT_NE(nullptr, file.OpenRead("\\hundred.dat"));
    ASSERT_TRUE(file.Seek(90, 0));
    unsigned char buffer[20] = {};
    DWORD count = 0;
    // The result alone does not reveal a short read here; a caller has to compare count with what
    // it asked for.
    EXPECT_TRUE(file.Read(buffer, 20, &count));
    EXPECT_EQ(10u, count);
    EXPECT_EQ(90, buffer[0]);
    EXPECT_EQ(100u, file.GetPosition());

    // At the end nothing more comes.
    EXPECT_FALSE(file.Read(buffer, 1, &count));
    EXPECT_EQ(0u, count);
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, SeekOutsideTheFileClampsThePositionAndFails)
{
    // All cases start at position 50 of 100. From there -60 with origin 1 gives -10, clamped to 0,
    // and 60 gives 110, clamped to 100. With origin 2, 101 lands at -1 and -5 at 105, and both are
    // clamped too.
    const struct {
        LONG offset;
        int origin;
        bool result;
        DWORD position;
    } cases[] = {
        {200, 0, false, 100}, {-1, 0, false, 0},  {0, 0, true, 0},     {100, 0, true, 100},
        {30, 1, true, 80},    {-60, 1, false, 0}, {60, 1, false, 100}, {0, 2, true, 100},
        {100, 2, true, 0},    {101, 2, false, 0}, {-5, 2, false, 100},
    };
    for (const auto& c : cases) {
        // A fresh file for each case keeps one case's final position out of the next.
        CFile file(true);
        ASSERT_NE(nullptr, file.OpenRead("\\hundred.dat"));
        ASSERT_TRUE(file.Seek(50, 0));
        ::SetLastError(0);
        EXPECT_EQ(c.result, file.Seek(c.offset, c.origin)) << c.offset << " from " << c.origin;
        EXPECT_EQ(c.position, file.GetPosition()) << c.offset << " from " << c.origin;
        if (!c.result) {
            EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), ::GetLastError());
        }
        EXPECT_TRUE(file.Close());
    }
}

TEST_F(FileTest, SeekWithAnUnknownOriginChangesNothing)
{
    CFile file(true);
    ASSERT_NE(nullptr, file.OpenRead("\\hundred.dat"));
    ASSERT_TRUE(file.Seek(7, 0));
    // Unlike an offset out of range, an unknown origin does not clamp: the position stays at 7.
    EXPECT_FALSE(file.Seek(1, 3));
    EXPECT_EQ(7u, file.GetPosition());
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, EveryReadOfAnEmptyFileFailsAndReportsNoBytes)
{
    for (bool mapped : {true, false}) {
        CFile file(mapped);
        // Windows refuses to map a file of zero length, yet opening one has to succeed in mapped
        // mode too.
        ASSERT_NE(nullptr, file.OpenRead("\\empty.dat")) << mapped;
        EXPECT_EQ(0u, file.GetSize());
        unsigned char buffer[4] = {};
        // The start value of 99 shows that a failing read does write the count.
        DWORD count = 99;
        EXPECT_FALSE(file.Read(buffer, 4, &count)) << mapped;
        EXPECT_EQ(0u, count) << mapped;
        // Even a request for no bytes fails when the file is empty.
        EXPECT_FALSE(file.Read(buffer, 0, &count)) << mapped;
        EXPECT_TRUE(file.Close());
    }
}

TEST_F(FileTest, CloseResetsTheFileSoItCanOpenAnother)
{
    CFile file(true);
    ASSERT_NE(nullptr, file.OpenRead("\\hundred.dat"));
    ASSERT_TRUE(file.Seek(60, 0));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(0u, file.GetSize());
    EXPECT_EQ(0u, file.GetPosition());
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), ::GetLastError());

    unsigned char byte = 0;
    // A read on a closed file fails, and the count argument may be left out.
    EXPECT_FALSE(file.Read(&byte, 1));

    ASSERT_NE(nullptr, file.OpenRead("\\empty.dat"));
    EXPECT_EQ(0u, file.GetSize());
    EXPECT_TRUE(file.Close());

    // Closing twice is harmless.
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, CloseReleasesEveryHandleSoTheFileCanBeDeleted)
{
    // The empty file is included because it cannot be mapped, so its handles must be released
    // without a mapping to go with them.
    for (const char* name : {"\\empty.dat", "\\hundred.dat"}) {
        CFile file(true);
        ASSERT_NE(nullptr, file.OpenRead(name));
        EXPECT_TRUE(file.Close());
        // Deletion would fail while a view of the file was still mapped.
        EXPECT_TRUE(::DeleteFileA(CFile::MakePath(name).c_str())) << name;
    }
}

TEST_F(FileTest, WrittenBytesCanBeReadBack)
{
    CFile out(true);
    ASSERT_NE(nullptr, out.OpenWrite("\\written.dat"));
    const char text[] = "sticker album";
    DWORD written = 0;
    // The two writes of 7 and 6 bytes make up the 13 letters and leave out the terminator of the
    // array.
    EXPECT_TRUE(out.Write(text, 7, &written));
    EXPECT_EQ(7u, written);
    EXPECT_TRUE(out.Write(text + 7, 6));
    EXPECT_EQ(13u, out.GetPosition());
    EXPECT_TRUE(out.Close());

    EXPECT_EQ("sticker album", TempFolder::ReadText(m_folder.PathOf("written.dat")));

    // Writing again empties the old file first.
    ASSERT_NE(nullptr, out.OpenWrite("\\written.dat"));
    // Without emptying, the shorter text would leave "okicker album" behind.
    EXPECT_TRUE(out.Write("ok", 2));
    EXPECT_TRUE(out.Close());
    EXPECT_EQ("ok", TempFolder::ReadText(m_folder.PathOf("written.dat")));
}

TEST_F(FileTest, WriteOnAFileOpenedForReadingFails)
{
    for (bool mapped : {true, false}) {
        CFile file(mapped);
        ASSERT_NE(nullptr, file.OpenRead("\\hundred.dat"));
        EXPECT_FALSE(file.Write("x", 1)) << mapped;
        EXPECT_TRUE(file.Close());
    }
    // A file that was never opened refuses a write in the same way.
    CFile closed(true);
    EXPECT_FALSE(closed.Write("x", 1));
}

}  // namespace
