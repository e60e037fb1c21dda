#include "files/SafeSave.h"

#include "common/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

class SafeSaveTest : public ::testing::Test
{
protected:
    std::string Path(const char* name) const { return m_folder.PathOf(name); }
    static bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    TempFolder m_folder;
};

TEST_F(SafeSaveTest, TheFinishedFileReplacesTheOldOneAndNothingIsLeftBeside)
{
    TempFolder::WriteBytes(Path("page.sav"), Bytes(40, 0xAB));
    CSafeSave::Write(Path("page.sav"), [](COutArchive& out) { out.WriteInt(7); });
    EXPECT_EQ((Bytes{7, 0, 0, 0}), TempFolder::ReadBytes(Path("page.sav")));
    EXPECT_FALSE(Exists(CSafeSave::TemporaryPathFor(Path("page.sav"))));
}

TEST_F(SafeSaveTest, AMissingFileIsCreated)
{
    CSafeSave::Write(Path("new.sav"), [](COutArchive& out) { out.WriteString("ok"); });
    EXPECT_EQ((Bytes{2, 0, 0, 0, 'o', 'k'}), TempFolder::ReadBytes(Path("new.sav")));
}

TEST_F(SafeSaveTest, AWriteThatFailsInTheMiddleLeavesTheOldFileWhole)
{
    const Bytes old = {8, 0, 0, 0, 'P', 'L', 'A', 'K', 'O', 'R', 'A', '2', 0, 2, 0, 0};
    TempFolder::WriteBytes(Path("page.sav"), old);
    EXPECT_THROW(CSafeSave::Write(Path("page.sav"),
                                  [](COutArchive& out) {
                                      out.WriteInt(1);
                                      throw CArchiveError(kArchiveWriteFailed);
                                  }),
                 CArchiveError);
    EXPECT_EQ(old, TempFolder::ReadBytes(Path("page.sav")));
    EXPECT_FALSE(Exists(CSafeSave::TemporaryPathFor(Path("page.sav"))));
}

TEST_F(SafeSaveTest, AFileInAMissingFolderFailsToOpenAndLeavesNothing)
{
    try {
        CSafeSave::Write(Path("nowhere\\page.sav"), [](COutArchive& out) { out.WriteInt(1); });
        FAIL() << "no failure";
    } catch (const CArchiveError& e) {
        EXPECT_STREQ(kArchiveCannotOpen, e.what());
    }
}

TEST_F(SafeSaveTest, ATargetThatCannotBeReplacedKeepsItsContentAndReportsAFailedWrite)
{
    // A folder in the target's place cannot be replaced by a file.
    ASSERT_TRUE(::CreateDirectoryA(Path("page.sav").c_str(), nullptr));
    try {
        CSafeSave::Write(Path("page.sav"), [](COutArchive& out) { out.WriteInt(1); });
        FAIL() << "no failure";
    } catch (const CArchiveError& e) {
        EXPECT_STREQ(kArchiveWriteFailed, e.what());
    }
    EXPECT_FALSE(Exists(CSafeSave::TemporaryPathFor(Path("page.sav"))));
}

}  // namespace
