/*
 * Checks who owns a file handle that was opened early and kept for a later reader. A handle goes
 * into a CKeptFiles table under its path; CFile::OpenRead or Take removes it, and from then on the
 * taker has to close it. The fixture points the global program folder at a temporary one and
 * empties the global table after each test.
 */
#include "files/KeptFiles.h"

#include "common/TempFolder.h"
#include "common/TestFiles.h"
#include "base/FileManager.h"
#include "files/File.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shares the file for reading only, so while the handle is open Windows refuses to let others
// write or delete the file. The caller owns the handle.
HANDLE OpenForReading(const std::string& path)
{
    return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

// Windows may give a closed handle's value to a new object, so ask directly after the expected
// close, before anything else is opened.
bool IsOpen(HANDLE handle)
{
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != FALSE;
}

std::string ReadAll(CFile& file)
{
    std::string text(file.GetSize(), '\0');
    DWORD count = 0;
    if (!text.empty())
        file.Read(&text[0], static_cast<DWORD>(text.size()), &count);
    // Cuts the text to what was really read, so a short read shows up as a difference.
    text.resize(count);
    return text;
}

class KeptFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_programFolder = m_folder.Path();
        TempFolder::WriteBytes(m_folder.PathOf("face.dat"), {'f', 'a', 'c', 'e'});
    }
    void TearDown() override
    {
        // Closes what a test left in the table before the folder member is destroyed; an open
        // handle that does not share deletion would keep its file from being deleted.
        g_keptFiles.CloseAll();
        g_programFolder.clear();
    }

    TempFolder m_folder;
};

TEST_F(KeptFilesTest, TheFirstReaderTakesTheKeptHandleAndALaterOneOpensTheFileItself)
{
    for (bool mapped : {true, false}) {
        const HANDLE kept = OpenForReading(m_folder.PathOf("face.dat"));
        ASSERT_NE(INVALID_HANDLE_VALUE, kept);
        // The key has to be the full path that OpenRead looks up, hence MakePath.
        g_keptFiles.Keep(CFile::MakePath("\\face.dat"), kept);

        CFile first(mapped);
        // The same handle value shows that the kept handle was used and no new one opened.
        EXPECT_EQ(kept, first.OpenRead("\\face.dat")) << mapped;
        EXPECT_EQ(0u, g_keptFiles.Count());
        EXPECT_EQ("face", ReadAll(first)) << mapped;
        EXPECT_TRUE(first.Close());
        EXPECT_FALSE(IsOpen(kept)) << "the reader closes what it took";

        CFile second(mapped);
        // The table is empty by now, so this reader has to open the file itself.
        const HANDLE opened = second.OpenRead("\\face.dat");
        EXPECT_NE(nullptr, opened);
        EXPECT_EQ("face", ReadAll(second)) << mapped;
        EXPECT_TRUE(second.Close());
    }
}

TEST_F(KeptFilesTest, AKeptFileIsReadAsItWasCheckedAndCannotBeChangedUnderTheReader)
{
    const std::string path = m_folder.PathOf("face.dat");
    g_keptFiles.Keep(path, OpenForReading(path));
    // The writer itself allows sharing, so the refusal comes from the kept handle, which does not
    // share writing.
    EXPECT_EQ(INVALID_HANDLE_VALUE, ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), ::GetLastError());
    EXPECT_FALSE(::DeleteFileA(path.c_str()));
    // Another reader that shares as the album does still reads it.
    const HANDLE reader = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, reader);
    ::CloseHandle(reader);
}

TEST_F(KeptFilesTest, NoHandleIsLostOrClosedTwice)
{
    const std::string path = m_folder.PathOf("face.dat");
    TempFolder::WriteBytes(m_folder.PathOf("other.dat"), {});
    const std::string other = m_folder.PathOf("other.dat");
    {
        // The scope ends the life of all three tables before the last check. Until then `first` is
        // closed when it is replaced, `second` moves through `into` to `last` and is closed by the
        // test, and `otherHandle` is left to `last`.
        CKeptFiles table;
        EXPECT_EQ(INVALID_HANDLE_VALUE, table.Take(path)) << "nothing kept yet";
        const HANDLE first = OpenForReading(path);
        const HANDLE second = OpenForReading(path);
        table.Keep(path, first);
        table.Keep(path, second);
        EXPECT_FALSE(IsOpen(first)) << "a handle kept again for the same file replaces the earlier one";
        EXPECT_EQ(1u, table.Count());
        table.Keep(other, INVALID_HANDLE_VALUE);
        EXPECT_EQ(1u, table.Count()) << "a failed open is not kept";

        // Handed over into a table that holds some already: both sets stay.
        CKeptFiles into;
        const HANDLE otherHandle = OpenForReading(other);
        into.Keep(other, otherHandle);
        table.MoveInto(into);
        EXPECT_EQ(0u, table.Count());
        EXPECT_EQ(2u, into.Count());
        EXPECT_TRUE(IsOpen(second));
        EXPECT_TRUE(IsOpen(otherHandle));

        // Handed over into an empty one, and gone with it.
        CKeptFiles last;
        into.MoveInto(last);
        EXPECT_EQ(2u, last.Count());
        // Take hands over ownership, so the test closes this handle itself.
        EXPECT_EQ(second, last.Take(path));
        ::CloseHandle(second);
        EXPECT_EQ(INVALID_HANDLE_VALUE, last.Take(path)) << "taken once";
        // `last` closes otherHandle as it goes.
    }
    // Every handle is closed: the files can be opened without sharing now.
    for (const std::string& name : {path, other})
        EXPECT_TRUE(testfiles::NobodyHolds(name)) << name;
}

}  // namespace
