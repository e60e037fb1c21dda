/*
 * Checks that CSafeSave replaces a file only with a finished one. A callback fills a COutArchive,
 * whose content goes to a temporary name beside the target and takes the target's place once
 * complete; a failure reaches the caller as CArchiveError and leaves the old file as it was. The
 * tests set up obstacles with plain Windows calls, such as folders or read-only files under the
 * temporary names, then read back the bytes, the names left over and the messages in log.txt.
 * Logging hangs on the global g_bLoggingEnabled, so a test that reads the log turns it on before
 * saving and off again afterwards.
 */
#include "files/SafeSave.h"

#include "common/TempFolder.h"
#include "common/TestFiles.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes = std::vector<unsigned char>;

class SafeSaveTest : public ::testing::Test
{
protected:
    std::string Path(const char* name) const { return m_folder.PathOf(name); }
    // The attributes can be read for folders as well as files, so this is true for either.
    static bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    TempFolder m_folder;
};

TEST_F(SafeSaveTest, TheFinishedFileReplacesTheOldOneAndNothingIsLeftBeside)
{
    // The old content is 40 bytes and the new only 4, so a target overwritten in place without
    // being cut short would show its old tail.
    TempFolder::WriteBytes(Path("page.sav"), Bytes(40, 0xAB));
    CSafeSave::Write(Path("page.sav"), [](COutArchive& out) { out.WriteInt(7); });
    // An integer is stored as four bytes, lowest first: 7 becomes 7, 0, 0, 0.
    EXPECT_EQ((Bytes{7, 0, 0, 0}), TempFolder::ReadBytes(Path("page.sav")));
    EXPECT_FALSE(Exists(CSafeSave::TemporaryPathFor(Path("page.sav"))));
}

TEST_F(SafeSaveTest, AMissingFileIsCreated)
{
    CSafeSave::Write(Path("new.sav"), [](COutArchive& out) { out.WriteString("ok"); });
    // A string is its length as a four-byte integer, here 2, then its characters with no
    // terminating zero.
    EXPECT_EQ((Bytes{2, 0, 0, 0, 'o', 'k'}), TempFolder::ReadBytes(Path("new.sav")));
}

TEST_F(SafeSaveTest, AWriteThatFailsInTheMiddleLeavesTheOldFileWhole)
{
    const Bytes old = {8, 0, 0, 0, 'P', 'L', 'A', 'K', 'O', 'R', 'A', '2', 0, 2, 0, 0};
    TempFolder::WriteBytes(Path("page.sav"), old);
    EXPECT_THROW(CSafeSave::Write(Path("page.sav"),
                                  [](COutArchive& out) {
                                      // One integer is written before the throw, so the failure
                                      // comes with the output already begun, not before it.
                                      out.WriteInt(1);
                                      throw CArchiveError(kArchiveWriteFailed);
                                  }),
                 CArchiveError);
    EXPECT_EQ(old, TempFolder::ReadBytes(Path("page.sav")));
    EXPECT_FALSE(Exists(CSafeSave::TemporaryPathFor(Path("page.sav"))));
}

TEST_F(SafeSaveTest, EveryLevelOfAFolderThatWentIsMadeAgain)
{
    // The save folder, or the whole album folder above it, deleted while
    // the program runs comes back at the next save.
    CSafeSave::Write(Path("gone\\page.sav"), [](COutArchive& out) { out.WriteInt(1); });
    EXPECT_EQ((Bytes{1, 0, 0, 0}), TempFolder::ReadBytes(Path("gone\\page.sav")));
    // Two levels are missing here, album and save2, where the save above lacked just one.
    CSafeSave::Write(Path("album\\save2\\page.sav"), [](COutArchive& out) { out.WriteInt(2); });
    EXPECT_EQ((Bytes{2, 0, 0, 0}), TempFolder::ReadBytes(Path("album\\save2\\page.sav")));
    // A file where a level should be is a failure, and stays as it is.
    TempFolder::WriteBytes(Path("file"), {7});
    // Caught by hand because EXPECT_THROW checks only the type, and the message tells a file that
    // could not be opened from a write that failed.
    try {
        CSafeSave::Write(Path("file\\deeper\\page.sav"), [](COutArchive& out) { out.WriteInt(1); });
        FAIL() << "no failure";
    } catch (const CArchiveError& e) {
        EXPECT_STREQ(kArchiveCannotOpen, e.what());
    }
    EXPECT_EQ((Bytes{7}), TempFolder::ReadBytes(Path("file")));
}

TEST_F(SafeSaveTest, ASaveRetriedWhileItFailsLogsEachKindOfFailureOnceAndTheSuccessAfter)
{
    g_bLoggingEnabled = true;
    const std::string folder = Path("save2");
    const std::string page = folder + "\\page.sav";
    // The lambda swallows the failure so that the retries go on; the log alone shows what
    // happened.
    const auto save = [&page] {
        try {
            CSafeSave::Write(page, [](COutArchive& out) { out.WriteInt(1); });
        } catch (const CArchiveError&) {
        }
    };
    // A folder where the file should be: the same failure at every retry.
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ::CreateDirectoryA(page.c_str(), nullptr);
    // The file inside keeps the folder from being removed as an empty one, so the obstacle is
    // still there at the next retry.
    TempFolder::WriteBytes(page + "\\inside", {1});
    save();
    save();
    save();
    // Then another kind: a file where the save folder should be.
    TempFolder::RemoveTree(folder);
    // The path of the save folder now names a file, so no folder can be made there and the save
    // fails with a different error.
    TempFolder::WriteBytes(folder, {1});
    save();
    save();
    ::DeleteFileA(folder.c_str());
    // With the file gone, Write makes the folder again. The first success is logged because
    // failures came before it; the second adds nothing.
    save();
    save();
    // The flag is global, so it is reset before the checks, where a failed ASSERT would leave the
    // test early.
    g_bLoggingEnabled = false;
    std::vector<std::string> told;
    for (const std::string& line : testfiles::LogMessages(Path("log.txt"))) {
        // Keeps the lines that begin with this page's prefix and cuts the prefix and path off, so
        // a success is left as " saved again".
        if (line.find("CSafeSave::Write: " + page) == 0)
            told.push_back(line.substr(std::string("CSafeSave::Write: ").size() + page.size()));
    }
    // Seven saves give three lines: one for three equal failures, one for two of the other kind,
    // one for two successes. It has to be an ASSERT, since the lines below index the vector.
    ASSERT_EQ(3u, told.size());
    EXPECT_EQ(0u, told[0].find(" not saved, error "));
    EXPECT_EQ(0u, told[1].find(" not saved, error "));
    // Both lines begin alike, so the difference must lie in the error that follows.
    EXPECT_NE(told[0], told[1]);
    EXPECT_EQ(" saved again", told[2]);
}

TEST_F(SafeSaveTest, KeepingTheEarlierGenerationKeepsWhatEachSaveReplaced)
{
    const std::string page = Path("page.sav");
    const std::string earlier = CSafeSave::EarlierPathFor(page);
    auto save = [&page](int32_t value, CSafeSave::Generations generations) {
        CSafeSave::Write(page, [value](COutArchive& out) { out.WriteInt(value); }, generations);
    };
    // The first save replaces nothing, so no earlier generation may appear.
    save(1, CSafeSave::kKeepEarlier);
    EXPECT_FALSE(Exists(earlier)) << "there was nothing to keep";
    save(2, CSafeSave::kKeepEarlier);
    EXPECT_EQ((Bytes{1, 0, 0, 0}), TempFolder::ReadBytes(earlier));
    // The earlier generation stays one save behind: the page goes from 2 to 3, the 2 moves to the
    // earlier path and the 1 kept there is dropped.
    save(3, CSafeSave::kKeepEarlier);
    EXPECT_EQ((Bytes{2, 0, 0, 0}), TempFolder::ReadBytes(earlier));
    EXPECT_EQ((Bytes{3, 0, 0, 0}), TempFolder::ReadBytes(page));
    // A save that only replaces leaves the earlier generation as it was.
    save(4, CSafeSave::kReplaceOnly);
    // The page now holds 4 and the earlier path still 2; the 3 that was replaced is in neither.
    EXPECT_EQ((Bytes{2, 0, 0, 0}), TempFolder::ReadBytes(earlier));
    // A save that fails keeps both.
    EXPECT_THROW(CSafeSave::Write(page,
                                  [](COutArchive& out) {
                                      // The 5 is written before the throw, so it must turn up in
                                      // neither file, and the 4 must not have moved to the earlier
                                      // path.
                                      out.WriteInt(5);
                                      throw CArchiveError(kArchiveWriteFailed);
                                  },
                                  CSafeSave::kKeepEarlier),
                 CArchiveError);
    EXPECT_EQ((Bytes{4, 0, 0, 0}), TempFolder::ReadBytes(page));
    EXPECT_EQ((Bytes{2, 0, 0, 0}), TempFolder::ReadBytes(earlier));
}

TEST_F(SafeSaveTest, AFileKeptAsideStaysWhereItWasAndAFolderMovesAside)
{
    const std::string page = Path("page.sav");
    const std::string aside = page + ".damaged";
    ASSERT_FALSE(CSafeSave::KeepAside(page, aside)) << "nothing there";
    // An older copy already holds the name, so KeepAside has to replace it, not fail on it.
    TempFolder::WriteBytes(aside, {9});
    TempFolder::WriteBytes(page, {1, 2, 3});
    ASSERT_TRUE(CSafeSave::KeepAside(page, aside));
    EXPECT_EQ((Bytes{1, 2, 3}), TempFolder::ReadBytes(page));
    EXPECT_EQ((Bytes{1, 2, 3}), TempFolder::ReadBytes(aside)) << "the one kept before is replaced";
    // Saving over the page leaves the copy as it was.
    CSafeSave::Write(page, [](COutArchive& out) { out.WriteInt(7); });
    // The copy is independent of the page: had both names shared one file, a save writing through
    // it would have changed this one too.
    EXPECT_EQ((Bytes{1, 2, 3}), TempFolder::ReadBytes(aside));

    ASSERT_TRUE(::DeleteFileA(page.c_str()));
    ASSERT_TRUE(::CreateDirectoryA(page.c_str(), nullptr));
    TempFolder::WriteBytes(page + "\\inside", {4});
    ::DeleteFileA(aside.c_str());
    // A folder is moved, not copied: its content turns up under the other name and the page's own
    // name becomes free. The old copy is deleted first, so the name is open for the folder.
    ASSERT_TRUE(CSafeSave::KeepAside(page, aside));
    EXPECT_FALSE(Exists(page));
    EXPECT_EQ((Bytes{4}), TempFolder::ReadBytes(aside + "\\inside"));
}

TEST_F(SafeSaveTest, ATargetThatCannotBeReplacedKeepsItsContentAndReportsAFailedWrite)
{
    // A folder in the target's place cannot be replaced by a file.
    ASSERT_TRUE(::CreateDirectoryA(Path("page.sav").c_str(), nullptr));
    try {
        CSafeSave::Write(Path("page.sav"), [](COutArchive& out) { out.WriteInt(1); });
        FAIL() << "no failure";
    } catch (const CArchiveError& e) {
        // The temporary file can be written here and only the last step, the replacing, fails;
        // hence a failed write and not kArchiveCannotOpen.
        EXPECT_STREQ(kArchiveWriteFailed, e.what());
    }
    EXPECT_FALSE(Exists(CSafeSave::TemporaryPathFor(Path("page.sav"))));
}

// What a killed or stopped save can leave under the temporary name.
struct Leftover
{
    // Printed with a failed check, to tell which round of the loop it came from.
    const char* what;
    std::function<void(const std::string& path)> make;
};

// RemoveDirectoryA refuses a folder that is not empty, so this leftover is harder to clear away
// than an empty one.
void MakeFolderWithAFile(const std::string& path)
{
    ::CreateDirectoryA(path.c_str(), nullptr);
    TempFolder::WriteBytes(path + "\\inside", {1});
}

// Undoes either: a file, or a folder holding at most the one file.
void RemoveLeftover(const std::string& path)
{
    ::DeleteFileA((path + "\\inside").c_str());
    ::RemoveDirectoryA(path.c_str());
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
}

TEST_F(SafeSaveTest, NothingLeftUnderTheTemporaryNameStopsASave)
{
    const Leftover leftovers[] = {
        {"an empty file", [](const std::string& path) { TempFolder::WriteBytes(path, {}); }},
        {"a whole page", [](const std::string& path) { TempFolder::WriteBytes(path, Bytes(36, 0x11)); }},
        {"a read-only file",
         [](const std::string& path) {
             // The bytes go in before the attribute is set, since a read-only file cannot be
             // opened for writing. DeleteFileA refuses such a file too until the attribute is
             // cleared.
             TempFolder::WriteBytes(path, {1, 2});
             ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
         }},
        {"an empty folder", [](const std::string& path) { ::CreateDirectoryA(path.c_str(), nullptr); }},
        {"a folder with a file in it", MakeFolderWithAFile},
        {"every other name a folder too",
         [](const std::string& path) {
             // Stops one short of kTemporaryNames, so just the last name stays usable. Index 0 is
             // the bare path, and index 1 adds a 2, index 2 a 3.
             for (int index = 0; index < CSafeSave::kTemporaryNames - 1; ++index)
                 MakeFolderWithAFile(index == 0 ? path : path + std::to_string(index + 1));
         }},
    };
    for (const Leftover& leftover : leftovers) {
        // Written anew each round, so the bytes checked below cannot come from the round before.
        TempFolder::WriteBytes(Path("page.sav"), Bytes(40, 0xAB));
        leftover.make(CSafeSave::TemporaryPathFor(Path("page.sav")));
        ASSERT_NO_THROW(CSafeSave::Write(Path("page.sav"), [](COutArchive& out) { out.WriteInt(9); })) << leftover.what;
        EXPECT_EQ((Bytes{9, 0, 0, 0}), TempFolder::ReadBytes(Path("page.sav"))) << leftover.what;
        for (int index = 0; index < CSafeSave::kTemporaryNames; ++index) {
            const DWORD attributes = ::GetFileAttributesA(CSafeSave::TemporaryPathFor(Path("page.sav"), index).c_str());
            // A folder may stay, as one with a file in it is not the save's to empty, but a file
            // under any of the names must be gone.
            EXPECT_TRUE(attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
                << leftover.what << ": a file left under temporary name " << index;
        }
        // The rounds share one folder, so what this one left is removed before the next leftover
        // is made.
        for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
            RemoveLeftover(CSafeSave::TemporaryPathFor(Path("page.sav"), index));
    }
}

// A killed save can leave any of the names behind, once the earlier ones
// were taken: each kind of leftover under each name.
void LeaveUnder(const std::string& path, int kind)
{
    // Taken modulo 3, so callers can pass a sum or a bare index and still get one of the three
    // kinds.
    switch (kind % 3) {
    case 0:
        TempFolder::WriteBytes(path, Bytes(36, 0x11));
        break;
    case 1:
        TempFolder::WriteBytes(path, {1, 2});
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        break;
    // Unlike the one from MakeFolderWithAFile, this folder is empty and can be removed, and both
    // callers expect its name to be free afterwards.
    default:
        ::CreateDirectoryA(path.c_str(), nullptr);
        break;
    }
}

TEST_F(SafeSaveTest, ASaveThatSucceedsLeavesNothingUnderAnyTemporaryName)
{
    for (int kind = 0; kind < 3; ++kind) {
        TempFolder::WriteBytes(Path("page.sav"), Bytes(40, 0xAB));
        // Starts at 1: the first name is free, so the save could succeed without touching the
        // others and must still clear them. Adding kind shifts the leftovers each round; index 1
        // gets a read-only file, then a folder, then a plain file.
        for (int index = 1; index < CSafeSave::kTemporaryNames; ++index)
            LeaveUnder(CSafeSave::TemporaryPathFor(Path("page.sav"), index), kind + index);
        CSafeSave::Write(Path("page.sav"), [](COutArchive& out) { out.WriteInt(9); });
        EXPECT_EQ((Bytes{9, 0, 0, 0}), TempFolder::ReadBytes(Path("page.sav"))) << kind;
        for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
            EXPECT_FALSE(Exists(CSafeSave::TemporaryPathFor(Path("page.sav"), index))) << kind << ", name " << index;
    }
}

TEST_F(SafeSaveTest, RemovingTheTemporariesOfAFileLeavesTheFileAndEveryOtherNameAlone)
{
    const Bytes page(40, 0xAB);
    TempFolder::WriteBytes(Path("page.sav"), page);
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        LeaveUnder(CSafeSave::TemporaryPathFor(Path("page.sav"), index), index);
    // Names close to the temporary ones without being among them, to catch a removal that goes by
    // a pattern or a prefix.
    const char* others[] = {"page.sav.new5", "page.sav.old", "other.sav.new", "page.savnew"};
    for (const char* other : others)
        TempFolder::WriteBytes(Path(other), {5});

    CSafeSave::RemoveTemporaries(Path("page.sav"));

    EXPECT_EQ(page, TempFolder::ReadBytes(Path("page.sav")));
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        EXPECT_FALSE(Exists(CSafeSave::TemporaryPathFor(Path("page.sav"), index))) << index;
    // Braces make this a single byte of value 5; parentheses would make five zero bytes.
    for (const char* other : others)
        EXPECT_EQ(Bytes{5}, TempFolder::ReadBytes(Path(other))) << other;
}

TEST_F(SafeSaveTest, WhenNoTemporaryNameCanBeUsedTheOldFileStaysAndTheLogSaysWhyWithTheFile)
{
    g_bLoggingEnabled = true;
    const Bytes old(40, 0xAB);
    TempFolder::WriteBytes(Path("page.sav"), old);
    // Every name is blocked by a folder that cannot simply be removed, so the save has nowhere to
    // write and must give up before touching the page.
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        MakeFolderWithAFile(CSafeSave::TemporaryPathFor(Path("page.sav"), index));
    EXPECT_THROW(CSafeSave::Write(Path("page.sav"), [](COutArchive& out) { out.WriteInt(9); }), CArchiveError);
    g_bLoggingEnabled = false;
    EXPECT_EQ(old, TempFolder::ReadBytes(Path("page.sav")));
    // The system's error for a folder opened as a file: access denied.
    const std::string expected = "CSafeSave::Write: " + Path("page.sav") + " not saved, error 5";
    const std::vector<std::string> lines = testfiles::LogMessages(Path("log.txt"));
    // The whole line has to match, error number included, unlike the check by prefix in the next
    // test.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected)) << expected;
}

TEST_F(SafeSaveTest, AFailedWriteIsLoggedWithTheFile)
{
    g_bLoggingEnabled = true;
    // The callback throws before writing anything, so an empty output counts as a failed save as
    // well.
    EXPECT_THROW(CSafeSave::Write(Path("page.sav"), [](COutArchive&) { throw CArchiveError(kArchiveWriteFailed); }),
                 CArchiveError);
    g_bLoggingEnabled = false;
    const std::vector<std::string> lines = testfiles::LogMessages(Path("log.txt"));
    const std::string prefix = "CSafeSave::Write: " + Path("page.sav") + " not saved, error ";
    EXPECT_NE(lines.end(), std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                  // Only the beginning is compared, which leaves the error number open; a line
                  // shorter than the prefix does not match.
                  return line.compare(0, prefix.size(), prefix) == 0;
              }));
}

}  // namespace
