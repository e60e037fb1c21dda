#include "support/CheckFile.h"

#include "common/TempFolder.h"
#include "common/TestFiles.h"
#include "base/FileManager.h"
#include "files/File.h"
#include "pages/Catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Every file the program needs, in the order the check walks them.
std::vector<std::string> RequiredNames()
{
    std::vector<std::string> names;
    // Appends count names from a raw table and copies each into a std::string.
    auto add = [&](const char* const* list, int count) { names.insert(names.end(), list, list + count); };
    add(StickerImageNames(), kStickerCount);
    add(BackgroundNames(), kPageCount);
    add(ToolButtonFaceNames(), kToolButtonCount);
    add(SetTabFaceNames(), kSetCount);
    add(PaletteFaceNames(), kStickerCount);
    // These seven belong to no name array above and come last in the walk, in this order.
    for (const char* name : {"\\data2\\m0006.dat", "\\data2\\m0003.dat", "\\data2\\m0005.dat", "\\data2\\m0001.dat",
                             "\\data2\\b0017.dat", "\\data2\\m0002.dat", "\\data2\\b0013.dat"})
        names.push_back(name);
    return names;
}

// A program folder holding every required file (empty: only opening counts).
class CheckFileTest : public ::testing::Test
{
protected:
    // The data2 folder has to exist before files can be written into it.
    void SetUp() override
    {
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
        for (const std::string& name : RequiredNames())
            TempFolder::WriteBytes(m_folder.Path() + name, {});
    }

    // The thread's handles go to the process's table; none outlives a test.
    void TearDown() override { g_keptFiles.CloseAll(); }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Remove(const char* name) { ASSERT_TRUE(::DeleteFileA((m_folder.Path() + name).c_str())) << name; }

    bool NobodyHolds(const std::string& name) const { return testfiles::NobodyHolds(m_folder.Path() + name); }

    TempFolder m_folder;
};

TEST_F(CheckFileTest, TheCatalogueNamesEveryRequiredFileOnce)
{
    const std::vector<std::string> names = RequiredNames();
    // Two files a sticker, the backgrounds, the tools' and tabs' faces and seven single pictures.
    EXPECT_EQ(static_cast<size_t>(2 * kStickerCount + kPageCount + kToolButtonCount + kSetCount + 7), names.size());
    EXPECT_EQ(names.size(), std::set<std::string>(names.begin(), names.end()).size());
}

TEST_F(CheckFileTest, WithEveryFilePresentNothingIsMissing)
{
    CCheckFile check(m_folder.Path());
    EXPECT_FALSE(check.IsMissing());
    EXPECT_EQ("", check.GetMissingPath());
}

// Most cases remove two files and expect the one checked first, whatever its name or place in the
// case. Tool buttons come before set tabs, so b0002 is reported ahead of b0004.
TEST_F(CheckFileTest, TheFirstMissingFileInCheckOrderIsNamedWithItsFullPath)
{
    const struct {
        std::vector<const char*> removed;
        const char* named;
    } cases[] = {
        {{"\\data2\\b0004.dat", "\\data2\\m0006.dat"}, "\\data2\\b0004.dat"},
        {{"\\data2\\b0828.dat", "\\data2\\s0828.dat"}, "\\data2\\s0828.dat"},
        {{"\\data2\\b0013.dat"}, "\\data2\\b0013.dat"},
        {{"\\data2\\m0002.dat", "\\data2\\b0013.dat"}, "\\data2\\m0002.dat"},
        {{"\\data2\\p0002.dat", "\\data2\\b0015.dat"}, "\\data2\\p0002.dat"},
        {{"\\data2\\b0002.dat", "\\data2\\b0004.dat"}, "\\data2\\b0002.dat"},
    };
    for (const auto& c : cases) {
        for (const char* name : c.removed)
            Remove(name);
        CCheckFile check(m_folder.Path());
        EXPECT_TRUE(check.IsMissing()) << c.named;
        EXPECT_EQ(m_folder.Path() + c.named, check.GetMissingPath());
        // Puts the files back, so the next case starts from a full folder.
        for (const char* name : c.removed)
            TempFolder::WriteBytes(m_folder.Path() + name, {});
    }
}

TEST_F(CheckFileTest, AFileThatCannotBeOpenedForReadingCountsAsMissing)
{
    // Held open with no sharing, as a virus scanner or a copy under way
    // holds it: it is there, but the album could not read its picture.
    const auto heldOpen = [](const std::string& path) {
        return ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const auto writtenWithoutSharing = [](const std::string& path) {
        return ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    // A folder by the file's name exists but cannot be opened as a file.
    const auto folderInItsPlace = [](const std::string& path) {
        ::DeleteFileA(path.c_str());
        return ::CreateDirectoryA(path.c_str(), nullptr) ? nullptr : INVALID_HANDLE_VALUE;
    };
    const struct {
        const char* what;
        const char* name;
        HANDLE (*block)(const std::string&);
    } cases[] = {
        {"held open for reading with no sharing", "\\data2\\p0001.dat", +heldOpen},
        {"open for writing with no sharing", "\\data2\\b0013.dat", +writtenWithoutSharing},
        {"a folder in its place", "\\data2\\m0005.dat", +folderInItsPlace},
    };
    for (const auto& c : cases) {
        const std::string path = m_folder.Path() + c.name;
        const HANDLE held = c.block(path);
        ASSERT_NE(INVALID_HANDLE_VALUE, held) << c.what;
        const CCheckFile check(m_folder.Path());
        EXPECT_TRUE(check.IsMissing()) << c.what;
        EXPECT_EQ(path, check.GetMissingPath()) << c.what;
        if (held != nullptr)
            ::CloseHandle(held);
        else
            ::RemoveDirectoryA(path.c_str());
        TempFolder::WriteBytes(path, {});
    }
    EXPECT_FALSE(CCheckFile(m_folder.Path()).IsMissing());
}

TEST_F(CheckFileTest, TheCheckOnItsThreadGivesTheOutcomeOnceAndChecksAnewAfter)
{
    const std::string held = m_folder.Path() + "\\data2\\m0001.dat";
    const HANDLE holder =
        ::CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    CStartUpCheck check;
    check.Start(m_folder.Path());
    EXPECT_TRUE(check.Wait(m_folder.Path()).IsMissing());
    EXPECT_EQ(held, check.Wait(m_folder.Path()).GetMissingPath());
    EXPECT_GE(check.GetWaitedMs(), 0.0);

    // Let go, the file is found again: no later ask is answered by the
    // thread's outcome for the files as they were.
    ::CloseHandle(holder);
    EXPECT_FALSE(check.Wait(m_folder.Path()).IsMissing());

    // Started for one folder and asked for another, it checks the other.
    TempFolder empty;
    CStartUpCheck other;
    other.Start(m_folder.Path());
    EXPECT_TRUE(other.Wait(empty.Path()).IsMissing());
    EXPECT_EQ(empty.Path() + RequiredNames().front(), other.Wait(empty.Path()).GetMissingPath());

    // Never started, it checks when asked.
    CStartUpCheck unstarted;
    EXPECT_FALSE(unstarted.Wait(m_folder.Path()).IsMissing());
}

TEST_F(CheckFileTest, TheFilesTheThreadOpenedGoStillOpenToTheirReadersOnce)
{
    const std::vector<std::string> names = RequiredNames();
    // Checked where it is made, nothing is held after.
    EXPECT_FALSE(CCheckFile(m_folder.Path()).IsMissing());
    EXPECT_TRUE(NobodyHolds(names.front()));
    EXPECT_EQ(0u, g_keptFiles.Count());

    CStartUpCheck check;
    check.Start(m_folder.Path());
    EXPECT_FALSE(check.Wait(m_folder.Path()).IsMissing());
    EXPECT_EQ(names.size(), g_keptFiles.Count());
    EXPECT_FALSE(NobodyHolds(names.back()));

    // A reader of a required file takes its handle: the file is not
    // opened a second time.
    g_programFolder = m_folder.Path();
    CFile face(false);
    EXPECT_NE(nullptr, face.OpenRead(names.back().c_str()));
    EXPECT_EQ(names.size() - 1, g_keptFiles.Count());
    EXPECT_TRUE(face.Close());
    EXPECT_TRUE(NobodyHolds(names.back()));
    g_programFolder.clear();

    // Asked again, it checks here and now and keeps nothing more.
    EXPECT_FALSE(check.Wait(m_folder.Path()).IsMissing());
    EXPECT_EQ(names.size() - 1, g_keptFiles.Count());
}

TEST_F(CheckFileTest, AThreadsOutcomeThatDoesNotServeLetsItsFilesGo)
{
    TempFolder empty;
    CStartUpCheck check;
    check.Start(m_folder.Path());
    EXPECT_TRUE(check.Wait(empty.Path()).IsMissing());
    EXPECT_EQ(0u, g_keptFiles.Count());
    EXPECT_TRUE(NobodyHolds(RequiredNames().front()));
    EXPECT_TRUE(NobodyHolds(RequiredNames().back()));
}

TEST(FileListCheckTest, StopsAtTheFirstMissingNameAndKeepsItsPath)
{
    TempFolder folder;
    TempFolder::WriteBytes(folder.PathOf("a"), {});
    TempFolder::WriteBytes(folder.PathOf("c"), {});
    const char* const names[] = {"\\a", "\\b", "\\c"};
    // The name c exists but follows the missing b, so the walk must end before it and keep b's
    // path.
    CFileListCheck check(folder.Path(), names, 3);
    EXPECT_FALSE(check.IsPresent());
    EXPECT_EQ(folder.Path() + "\\b", check.GetPath());

    // A count of 1 limits the check to the first name. The path stays set even on success, unlike
    // GetMissingPath of CCheckFile, which is empty when nothing is missing.
    CFileListCheck present(folder.Path(), names, 1);
    EXPECT_TRUE(present.IsPresent());
    EXPECT_STREQ((folder.Path() + "\\a").c_str(), present.GetPathText());
}

}  // namespace
