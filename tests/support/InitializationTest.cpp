/*
 * Checks how CInitialization loads and saves the four hint flags. Constructing it with a folder
 * sets g_optionsPath, clears leftover temporary files and reads the options file into global
 * flags; a missing or damaged file is replaced by a whole one. A default-constructed object saves
 * to the path set earlier, so the folder form has to come first. The flags are globals that
 * outlive each object and each test, so tests load a file or set flags before they judge the
 * result.
 */
#include "support/Initialization.h"

#include "files/SafeSave.h"

#include "common/TempFolder.h"
#include "common/TestFiles.h"
#include "base/Log.h"

#include <gtest/gtest.h>


namespace {

using Bytes = std::vector<unsigned char>;

// Builds a file in the stored layout: tag length, tag, version, then the flags, with each number
// taking four bytes.
Bytes OptionsFile(const char* tag, int version, std::vector<int> flags)
{
    Bytes bytes;
    testfiles::AppendString(bytes, tag);
    testfiles::AppendInt(bytes, version);
    for (int f : flags)
        testfiles::AppendInt(bytes, f);
    return bytes;
}

const Bytes kFourOnes = OptionsFile("STKROPTN", 512, {1, 1, 1, 1});

class InitializationTest : public ::testing::Test
{
protected:
    // Logging is a global switch, so it is turned off again afterwards and does not leak into
    // other tests.
    void SetUp() override { g_bLoggingEnabled = true; }
    void TearDown() override { g_bLoggingEnabled = false; }

    std::string OptionsPath() const { return m_folder.PathOf("options2.dta"); }
    Bytes OptionsBytes() const { return TempFolder::ReadBytes(OptionsPath()); }
    // Lists the flags in file order: flip, remove, new sticker, move. Comparisons with file
    // contents depend on it.
    std::vector<int> Flags() const { return {g_flipHint, g_removeHint, g_newStickerHint, g_moveHint}; }
    std::string Log() const { return TempFolder::ReadText(m_folder.PathOf("log.txt")); }

    // The object is gone when this returns; its effect remains in the global flags and in the
    // file.
    void Load(const Bytes& file)
    {
        TempFolder::WriteBytes(OptionsPath(), file);
        CInitialization options(m_folder.Path());
    }

    TempFolder m_folder;
};

TEST_F(InitializationTest, AFirstStartWritesThirtyTwoBytesWithFourOnes)
{
    // Clears two flags first, so the ones seen below must come from the constructor.
    g_flipHint = g_moveHint = 0;
    CInitialization options(m_folder.Path());
    EXPECT_EQ(OptionsPath(), g_optionsPath);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), Flags());
    // Numbers are little-endian: tag length 8, eight tag letters, version 512 as 0, 2, 0, 0, then
    // four flags. That makes 4 + 8 + 4 + 16 = 32 bytes.
    const Bytes expected = {8, 0, 0, 0, 'S', 'T', 'K', 'R', 'O', 'P', 'T', 'N', 0, 2, 0, 0,
                            1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(expected, OptionsBytes());
}

TEST_F(InitializationTest, StoredFlagsComeBackAsTheyWereWritten)
{
    // The 2 shows that a flag is kept as a full number and not reduced to 0 or 1.
    Load(OptionsFile("STKROPTN", 512, {0, 1, 2, 0}));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), Flags());
    // A good file is read, not rewritten.
    EXPECT_EQ(OptionsFile("STKROPTN", 512, {0, 1, 2, 0}), OptionsBytes());
}

TEST_F(InitializationTest, AClearedHintIsSavedAndStaysClearedNextTime)
{
    { CInitialization options(m_folder.Path()); }
    g_removeHint = 0;
    // Constructing without a folder must leave the flags alone, or the cleared hint would be lost
    // before it is saved.
    CInitialization().SaveOptions();
    EXPECT_EQ(OptionsFile("STKROPTN", 512, {1, 0, 1, 1}), OptionsBytes());

    // Set back to 1 in memory, so the 0 below can only come from the file.
    g_removeHint = 1;
    CInitialization again(m_folder.Path());
    EXPECT_EQ((std::vector<int>{1, 0, 1, 1}), Flags());
}

// The tags differ by a letter, are too short or too long, and the versions lie on either side of
// 512. The stored zeros would show up if flags were taken from a rejected file.
TEST_F(InitializationTest, AWrongTagOrVersionIsLoggedAndTheFileRewrittenWithDefaults)
{
    const struct {
        Bytes file;
        const char* logged;
    } cases[] = {
        {OptionsFile("STKROPTM", 512, {0, 0, 0, 0}), "CInitialization::DeSerialize: file text is wrong"},
        {OptionsFile("STKROPT", 512, {0, 0, 0, 0}), "CInitialization::DeSerialize: file text is wrong"},
        {OptionsFile("STKROPTNX", 512, {0, 0, 0, 0}), "CInitialization::DeSerialize: file text is wrong"},
        {OptionsFile("STKROPTN", 513, {0, 0, 0, 0}), "CInitialization::DeSerialize: file version number is wrong"},
        {OptionsFile("STKROPTN", 511, {0, 0, 0, 0}), "CInitialization::DeSerialize: file version number is wrong"},
    };
    // The log is deleted before each case, so an earlier message cannot satisfy a later one.
    for (const auto& c : cases) {
        ::DeleteFileA(m_folder.PathOf("log.txt").c_str());
        Load(c.file);
        EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), Flags()) << c.logged;
        EXPECT_EQ(kFourOnes, OptionsBytes()) << c.logged;
        EXPECT_NE(std::string::npos, Log().find(std::string(":  ") + c.logged)) << Log();
    }
}

TEST_F(InitializationTest, AFileCutInsideAFlagKeepsTheFlagsReadWholeAndIsRewrittenInFull)
{
    Bytes file = OptionsFile("STKROPTN", 512, {0, 0, 0, 0});
    // Length, tag and version take 4 + 8 + 4 = 16 bytes, one whole flag takes 4 more, and 2 bytes
    // of the next remain. The half-read flag and those after it end up as 1.
    file.resize(16 + 4 + 2);  // the flip hint whole, the remove hint cut
    Load(file);
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1}), Flags());
    EXPECT_EQ(OptionsFile("STKROPTN", 512, {0, 1, 1, 1}), OptionsBytes());
}

TEST_F(InitializationTest, DamagedFilesOfEveryLengthEndWithAWholeFile)
{
    const Bytes good = OptionsFile("STKROPTN", 512, {0, 0, 0, 0});
    // Tries each cut from 0 to 31 bytes, through the length, tag, version and flags. The flag
    // values may differ, but the file must end up with 32 bytes.
    for (size_t length = 0; length < good.size(); ++length) {
        Load(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_EQ(32u, OptionsBytes().size()) << length;
    }
    // A huge tag length is refused without a crash.
    Load({0xFF, 0xFF, 0xFF, 0x7F});
    // Those four bytes read as a length of 2147483647, far more than the file holds.
    EXPECT_EQ(kFourOnes, OptionsBytes());
}

TEST_F(InitializationTest, StartingClearsWhatStoppedSavesLeftBesideTheOptionsFileAndReadsIt)
{
    const Bytes stored = OptionsFile("STKROPTN", 512, {0, 1, 0, 1});
    // The leftovers hold four ones and the real file does not, so loading a leftover by mistake
    // would show in the flags.
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        TempFolder::WriteBytes(CSafeSave::TemporaryPathFor(OptionsPath(), index), kFourOnes);
    Load(stored);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 1}), Flags());
    EXPECT_EQ(stored, OptionsBytes());
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES,
                  ::GetFileAttributesA(CSafeSave::TemporaryPathFor(OptionsPath(), index).c_str()))
            << index;
}

TEST_F(InitializationTest, AFileThatCannotBeWrittenIsDroppedQuietly)
{
    // A folder in the file's place can be neither read nor replaced.
    ASSERT_TRUE(::CreateDirectoryA(OptionsPath().c_str(), nullptr));
    CInitialization options(m_folder.Path());
    g_flipHint = 0;
    // The save cannot succeed, yet it must neither change the flag in memory nor leave a ".new"
    // file behind.
    CInitialization().SaveOptions();
    EXPECT_EQ(0, g_flipHint);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((OptionsPath() + ".new").c_str()));
}

}  // namespace
