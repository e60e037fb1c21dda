/*
 * Checks how folders are told from files and how the save folder is made, with real files in a
 * temporary folder. The relative names work because TempFolder makes its folder the current one,
 * and the fixture turns logging off after each test.
 */
#include "base/FileManager.h"

#include "common/TempFolder.h"
#include "base/Log.h"

#include <gtest/gtest.h>

namespace {

class FileManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { g_bLoggingEnabled = false; }
    TempFolder m_folder;
};

TEST_F(FileManagerTest, IsDirectoryTellsFoldersFromFilesAndMissingPaths)
{
    ASSERT_TRUE(::CreateDirectoryA("folder", nullptr));
    TempFolder::WriteBytes(m_folder.PathOf("file"), {1});
    EXPECT_TRUE(CFileManager::IsDirectory("folder"));
    EXPECT_TRUE(CFileManager::IsDirectory(m_folder.Path().c_str()));
    EXPECT_FALSE(CFileManager::IsDirectory("file"));
    EXPECT_FALSE(CFileManager::IsDirectory("missing"));
}

TEST_F(FileManagerTest, TheSaveFolderIsMadeInTheCurrentFolderAndLogged)
{
    g_bLoggingEnabled = true;
    CFileManager::CheckForAndCreateDirectory("save2");
    EXPECT_TRUE(CFileManager::IsDirectory(m_folder.PathOf("save2").c_str()));
    // The search starts at the colon because the stamp before it changes from run to run.
    EXPECT_NE(std::string::npos,
              TempFolder::ReadText("log.txt").find(":  CFileManager::CheckForAndCreateDirectory save2"));
}

TEST_F(FileManagerTest, AnExistingSaveFolderIsLeftAsItIsAndStillLogged)
{
    ASSERT_TRUE(::CreateDirectoryA("save2", nullptr));
    // A file inside shows whether the folder was kept: making it anew would lose these bytes.
    TempFolder::WriteBytes(m_folder.PathOf("save2\\page01.sav"), {1, 2, 3});
    g_bLoggingEnabled = true;
    CFileManager::CheckForAndCreateDirectory("save2");
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3}), TempFolder::ReadBytes(m_folder.PathOf("save2\\page01.sav")));
    EXPECT_NE(std::string::npos, TempFolder::ReadText("log.txt").find("CheckForAndCreateDirectory save2"));
}

TEST_F(FileManagerTest, AFileInTheWayIsNotReplaced)
{
    // A plain file already has the name, so no folder can be made; its one byte must survive.
    TempFolder::WriteBytes(m_folder.PathOf("save2"), {9});
    CFileManager::CheckForAndCreateDirectory("save2");
    EXPECT_FALSE(CFileManager::IsDirectory("save2"));
    EXPECT_EQ((std::vector<unsigned char>{9}), TempFolder::ReadBytes(m_folder.PathOf("save2")));
}

}  // namespace
