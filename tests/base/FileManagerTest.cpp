/*
 * Checks how folders are recognised and made, where the album is kept and where the log goes. The
 * fixture gives each test a temporary folder that is also the current one, so relative names and
 * PathOf reach the same files. The album tests pass ChooseAlbumFolder a program folder and a
 * callback for the account's application data, then compare both the chosen folder and the reason
 * given. The order of preference is the program's folder, then the account's, then memory only.
 */
#include "base/FileManager.h"

#include "common/TempFolder.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class FileManagerTest : public ::testing::Test
{
protected:
    // The flag is global: left on, it would make later tests write logs they did not ask for.
    // TearDown runs before m_folder is destroyed, so logging is off by the time the folder goes.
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
    // Set before the call, because the line looked for below is written while the folder is being
    // made.
    g_bLoggingEnabled = true;
    CFileManager::CheckForAndCreateDirectory("save2");
    EXPECT_TRUE(CFileManager::IsDirectory(m_folder.PathOf("save2").c_str()));
    // The search begins at the colon, so whatever the log puts in front of it does not matter.
    EXPECT_NE(std::string::npos,
              TempFolder::ReadText("log.txt").find(":  CFileManager::CheckForAndCreateDirectory save2"));
}

TEST_F(FileManagerTest, AnExistingSaveFolderIsLeftAsItIsAndStillLogged)
{
    ASSERT_TRUE(::CreateDirectoryA("save2", nullptr));
    // The page is the witness: had the folder been removed and made anew, these bytes would be
    // gone.
    TempFolder::WriteBytes(m_folder.PathOf("save2\\page01.sav"), {1, 2, 3});
    g_bLoggingEnabled = true;
    CFileManager::CheckForAndCreateDirectory("save2");
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3}), TempFolder::ReadBytes(m_folder.PathOf("save2\\page01.sav")));
    EXPECT_NE(std::string::npos, TempFolder::ReadText("log.txt").find("CheckForAndCreateDirectory save2"));
}

TEST_F(FileManagerTest, AFileInTheWayIsNotReplaced)
{
    TempFolder::WriteBytes(m_folder.PathOf("save2"), {9});
    CFileManager::CheckForAndCreateDirectory("save2");
    EXPECT_FALSE(CFileManager::IsDirectory("save2"));
    // The byte 9 shows that the file was neither deleted nor emptied, which the check above alone
    // would not tell.
    EXPECT_EQ((std::vector<unsigned char>{9}), TempFolder::ReadBytes(m_folder.PathOf("save2")));
}

TEST_F(FileManagerTest, EveryMissingLevelOfAPathIsMadeAndAFileInTheWayStopsIt)
{
    TempFolder::WriteBytes(m_folder.PathOf("file"), {9});
    // The rows share one folder and run in order: "one\\below an existing one" relies on the
    // folder made by the first row. A trailing backslash and forward slashes are accepted. A file
    // fails the call both as a level on the way and as the last level, and an empty path counts as
    // a failure too.
    const struct {
        std::string path;
        bool made;
    } cases[] = {
        {"one", true},
        {"two\\levels", true},
        {"three\\more\\levels\\", true},
        {m_folder.PathOf("absolute\\roaming\\Plakora 2\\save2"), true},
        {m_folder.PathOf("one\\below an existing one"), true},
        {"forward/slashes/too", true},
        {"file\\below a file", false},
        {"file", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.made, CFileManager::MakeFolders(c.path)) << c.path;
        // The return value must agree with the disk, so a call that reports success without making
        // the folder is caught.
        EXPECT_EQ(c.made, CFileManager::IsDirectory(c.path.c_str())) << c.path;
    }
    EXPECT_EQ((std::vector<unsigned char>{9}), TempFolder::ReadBytes(m_folder.PathOf("file")));
    // The drive itself is there already.
    EXPECT_TRUE(CFileManager::MakeFolders(m_folder.Path().substr(0, 3)));
}

TEST_F(FileManagerTest, TheAlbumIsKeptBesideTheProgramWhenItCanBeWrittenAndOtherwiseInTheAccountsFolder)
{
    const std::string program = m_folder.PathOf("program");
    const std::string roaming = m_folder.PathOf("roaming");
    const std::string own = roaming + "\\Plakora 2";
    // A folder that is not there stands for one the account cannot write:
    // under Wine neither a read-only flag nor root's rights stop a write.
    const std::string unwritable = m_folder.PathOf("no such folder");
    ASSERT_TRUE(::CreateDirectoryA(program.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(roaming.c_str(), nullptr));
    // The order of the rows matters, since they share the account's folder. The second row has it
    // made, the third puts an options file into that existing folder, and the last replaces it
    // with a file of the same name. In the fourth the application data is empty, so the unwritable
    // program folder is still returned, with a reason that says memory.
    const struct {
        const char* what;
        std::string program;
        std::string applicationData;
        std::function<void()> before;
        std::string chosen;
        std::string why;
    } cases[] = {
        {"beside the program", program, roaming, [] {}, program,
         "the album is kept beside the program, in " + program},
        {"the account's folder, made", unwritable, roaming, [] {}, own,
         unwritable + " cannot be written, the album is kept in " + own},
        {"the account's folder, kept as it is", unwritable, roaming,
         [&] { TempFolder::WriteBytes(own + "\\options2.dta", {7}); }, own,
         unwritable + " cannot be written, the album is kept in " + own},
        {"no application data", unwritable, "", [] {}, unwritable,
         unwritable + " cannot be written and the account has no application data folder, the album is kept in memory"},
        {"a file in the way", unwritable, roaming,
         [&] {
             // The earlier rows left a folder under this name, and a file cannot be created until
             // it is gone.
             TempFolder::RemoveTree(own);
             TempFolder::WriteBytes(own, {1});
         },
         unwritable, "neither " + unwritable + " nor " + own + " can be written, the album is kept in memory"},
    };
    for (const auto& c : cases) {
        c.before();
        // Counts the calls of the callback, which is how the test sees whether the account's
        // folder was looked up at all.
        int asked = 0;
        const CFileManager::AlbumFolder album = CFileManager::ChooseAlbumFolder(c.program, [&] {
            ++asked;
            return c.applicationData;
        });
        EXPECT_EQ(c.chosen, album.folder) << c.what;
        EXPECT_EQ(c.why, album.why) << c.what;
        // The account's folder is asked for only when the program's cannot
        // be written.
        EXPECT_EQ(c.program == program ? 0 : 1, asked) << c.what;
    }
    EXPECT_EQ((std::vector<unsigned char>{1}), TempFolder::ReadBytes(own)) << "the file in the way stays";
    // Nothing is left by the looks.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((program + "\\plakora2-write-check.tmp").c_str()));
    // The real lookup depends on the account running the test, so only a non-empty answer can be
    // expected.
    EXPECT_FALSE(CFileManager::RoamingApplicationData().empty());
}

TEST_F(FileManagerTest, AWritableFolderWhoseAlbumCannotBeWrittenGivesWayToTheAccountsFolderWithItsPages)
{
    const std::string roaming = m_folder.PathOf("roaming");
    ASSERT_TRUE(::CreateDirectoryA(roaming.c_str(), nullptr));
    // The program folder itself can be written in each row; what differs is whether something of
    // the wrong kind stands where the options file or the save folder belongs.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        bool beside;
    } cases[] = {
        {"a good album", [](const std::string& album) { TempFolder::WriteBytes(album + "\\options2.dta", {1}); }, true},
        {"a file where the save folder should be",
         [](const std::string& album) { TempFolder::WriteBytes(album + "\\save2", {2}); }, false},
        {"a folder where the options file should be",
         [](const std::string& album) { ::CreateDirectoryA((album + "\\options2.dta").c_str(), nullptr); }, false},
    };
    int made = 0;
    for (const auto& c : cases) {
        // A fresh folder for each row, program1 to program3, keeps one row's obstacle out of the
        // next.
        const std::string program = m_folder.PathOf("program" + std::to_string(++made));
        const std::string own = roaming + "\\Plakora 2";
        // Cleared so that a page copied for an earlier row cannot pass for one copied now.
        TempFolder::RemoveTree(own);
        ASSERT_TRUE(CFileManager::MakeFolders(program));
        c.make(program);
        // True only for the third row, where options2.dta is a folder. That album gets a page as
        // well, so the check at the end can see it arrive in the account's folder; in the second
        // row save2 is a file and there are no pages to bring.
        if (CFileManager::IsDirectory((program + "\\options2.dta").c_str())) {
            ASSERT_TRUE(CFileManager::MakeFolders(program + "\\save2"));
            TempFolder::WriteBytes(program + "\\save2\\page01.sav", {3});
        }
        const CFileManager::AlbumFolder album = CFileManager::ChooseAlbumFolder(program, [&] { return roaming; });
        EXPECT_EQ(c.beside ? program : own, album.folder) << c.what;
        if (c.beside)
            continue;
        // This reason differs from the one for an unwritable folder: it names the album in the
        // folder, not the folder itself.
        EXPECT_EQ("the album in " + program + " cannot be written, it is kept in " + own, album.why) << c.what;
        // What the album there holds comes along; nothing of it is changed.
        if (CFileManager::IsDirectory((program + "\\save2").c_str()))
            EXPECT_EQ((std::vector<unsigned char>{3}), TempFolder::ReadBytes(own + "\\save2\\page01.sav")) << c.what;
        else
            EXPECT_EQ((std::vector<unsigned char>{2}), TempFolder::ReadBytes(program + "\\save2")) << c.what;
    }
}

TEST_F(FileManagerTest, TheLogFollowsTheAlbumFolder)
{
    const std::string album = m_folder.PathOf("album");
    ASSERT_TRUE(::CreateDirectoryA(album.c_str(), nullptr));
    g_bLoggingEnabled = true;
    // Must precede WriteLog, as the folder set at that moment decides which file gets the line.
    SetLogFolder(album);
    EXPECT_EQ(album + "\\log.txt", LogFilePath());
    WriteLog("line");
    // The log folder outlives the test, so it is put back; other tests here read log.txt from the
    // current folder.
    SetLogFolder("");
    EXPECT_STREQ("log.txt", LogFilePath());
    EXPECT_NE(std::string::npos, TempFolder::ReadText(album + "\\log.txt").find(":  line"));
    // The line went to the album's log alone, with no second log.txt made in the current folder.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA("log.txt"));
}

}  // namespace
