/*
 * Checks the byte format and the failure behaviour of the archive writer and reader. Tests either
 * write through a COutArchive into a temporary folder and compare the raw bytes or read them back
 * with a CInArchive, or they lay down hand-made bytes to try damaged and cut-off input. An integer
 * takes four bytes, low byte first, and a string is its length as such an integer followed by its
 * bytes. Nothing in the file marks a value's type, so values have to be read in the order they
 * were written.
 */
#include "files/Archive.h"

#include "common/TempFolder.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

using Bytes = std::vector<unsigned char>;

class ArchiveTest : public ::testing::Test
{
protected:
    // The flag is global and two tests switch it on, so it is reset here, where it also happens
    // after a failed assertion. Otherwise later tests would run with logging on.
    void TearDown() override { g_bLoggingEnabled = false; }

    std::string Path(const char* name) const { return m_folder.PathOf(name); }

    // Runs the given writer on a new archive and returns the bytes of the resulting file. The file
    // stays in the folder as out.bin, so a test can open it again with a CInArchive.
    template <typename Write>
    Bytes Written(Write write)
    {
        {
            COutArchive out(Path("out.bin"));
            write(out);
        }
        return TempFolder::ReadBytes(Path("out.bin"));
    }

    // The text of the CArchiveError that the call throws, or "" when it
    // throws nothing of that kind.
    template <typename Call>
    static std::string FailureText(Call call)
    {
        try {
            call();
        } catch (const CArchiveError& e) {
            // The text is copied into the returned string while the exception object still exists.
            return e.what();
        }
        return "";
    }

    TempFolder m_folder;
};

TEST_F(ArchiveTest, IntegersAreFourBytesLeastSignificantFirst)
{
    // Negative values are stored in two's complement: -10 is 0xFFFFFFF6, so its low byte F6 comes
    // first. 512 is 0x200, which puts the 2 in the second byte.
    const struct {
        int32_t value;
        Bytes bytes;
    } cases[] = {
        {512, {0x00, 0x02, 0x00, 0x00}},
        {-10, {0xF6, 0xFF, 0xFF, 0xFF}},
        {0, {0, 0, 0, 0}},
        {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
        {0x01020304, {0x04, 0x03, 0x02, 0x01}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, Written([&](COutArchive& out) { out.WriteInt(c.value); })) << c.value;
}

TEST_F(ArchiveTest, StringsAreACountThenTheBytesWithNoTerminator)
{
    EXPECT_EQ((Bytes{0, 0, 0, 0}), Written([](COutArchive& out) { out.WriteString(""); }));
    EXPECT_EQ((Bytes{8, 0, 0, 0, 'P', 'L', 'A', 'K', 'O', 'R', 'A', '2'}),
              Written([](COutArchive& out) { out.WriteString("PLAKORA2"); }));
}

TEST_F(ArchiveTest, BytesAreWrittenWithoutLineEndTranslation)
{
    // A stream in text mode would put a 0x0D before each 0x0A. That would spoil the string and
    // also the integer 10, whose low byte is 0x0A and which would grow to five bytes.
    EXPECT_EQ((Bytes{2, 0, 0, 0, '\r', '\n', 0x0A, 0, 0, 0}), Written([](COutArchive& out) {
                  out.WriteString("\r\n");
                  out.WriteInt(10);
              }));
}

TEST_F(ArchiveTest, EveryIntegerComesBackUnchanged)
{
    std::vector<int32_t> values = {0, 1, -1, 10, -10, 255, 256, -256, INT32_MAX, INT32_MIN, 0x7F7F7F7F};
    // Adds 42 values spread over the whole range. The bound lies one step below INT32_MAX, so the
    // addition cannot overflow.
    for (int32_t v = INT32_MIN; v < INT32_MAX - 99999989; v += 99999989)
        values.push_back(v);
    Written([&](COutArchive& out) {
        for (int32_t v : values)
            out.WriteInt(v);
    });
    CInArchive in(Path("out.bin"));
    for (int32_t v : values)
        EXPECT_EQ(v, in.ReadInt());
    // One read more than was written must fail, which shows that fewer than four bytes are left
    // over.
    EXPECT_EQ(kArchiveUnexpectedEnd, FailureText([&] { in.ReadInt(); }));
}

TEST_F(ArchiveTest, StringsAndIntegersComeBackInTheWritersOrder)
{
    Written([](COutArchive& out) {
        out.WriteString("STKROPTN");
        out.WriteInt(1);
        out.WriteString("");
        out.WriteInt(-7);
    });
    CInArchive in(Path("out.bin"));
    EXPECT_EQ("STKROPTN", in.ReadString());
    EXPECT_EQ(1, in.ReadInt());
    EXPECT_EQ("", in.ReadString());
    EXPECT_EQ(-7, in.ReadInt());
}

TEST_F(ArchiveTest, ReadIntWithFewerThanFourBytesLeftFailsWithUnexpectedEnd)
{
    for (size_t left = 0; left <= 4; ++left) {
        Bytes bytes = {1, 0, 0, 0};
        // The filler bytes are all alike, so four of them make 0x11111111 whatever the byte order.
        bytes.insert(bytes.end(), left, 0x11);
        TempFolder::WriteBytes(Path("in.bin"), bytes);
        CInArchive in(Path("in.bin"));
        EXPECT_EQ(1, in.ReadInt());
        if (left == 4) {
            EXPECT_EQ(0x11111111, in.ReadInt());
        } else {
            EXPECT_EQ(kArchiveUnexpectedEnd, FailureText([&] { in.ReadInt(); })) << left;
            // The stream stays at its end.
            EXPECT_EQ(kArchiveUnexpectedEnd, FailureText([&] { in.ReadInt(); })) << left;
        }
    }
}

TEST_F(ArchiveTest, AStringThatFillsTheRestOfTheFileIsReadWhole)
{
    // The length equals the bytes left, the largest value that is still valid.
    TempFolder::WriteBytes(Path("in.bin"), {3, 0, 0, 0, 'a', 'b', 'c'});
    CInArchive in(Path("in.bin"));
    EXPECT_EQ("abc", in.ReadString());
    EXPECT_EQ(kArchiveUnexpectedEnd, FailureText([&] { in.ReadInt(); }));
}

TEST_F(ArchiveTest, AStringLengthThatCannotBeAStringFailsWithoutAText)
{
    // Each length is checked against the bytes left before any memory is
    // taken for it: a damaged length must not stall the reader.
    const Bytes lengths[] = {
        {0xFF, 0xFF, 0xFF, 0xFF},            // -1
        {0x00, 0x00, 0x00, 0x80},            // the most negative length
        {0xFF, 0xFF, 0xFF, 0x7F},            // 2 GB: more than a 32-bit process can hold
        {0x00, 0x00, 0x00, 0x40},            // 1 GB, which could be taken
        {0x05, 0x00, 0x00, 0x00, 'a', 'b', 'c'},  // two bytes past the end
        {0x01, 0x00, 0x00, 0x00},            // one byte past the end of an empty rest
    };
    for (const Bytes& length : lengths) {
        TempFolder::WriteBytes(Path("in.bin"), length);
        CInArchive in(Path("in.bin"));
        EXPECT_THROW(in.ReadString(), CArchiveBadLength) << length.size();
    }
}

TEST_F(ArchiveTest, ReadStringOnAnEmptyFileFailsWithUnexpectedEnd)
{
    TempFolder::WriteBytes(Path("in.bin"), {});
    CInArchive in(Path("in.bin"));
    // Here the four bytes of the length itself are missing, so this is an unexpected end and not a
    // bad length.
    EXPECT_EQ(kArchiveUnexpectedEnd, FailureText([&] { in.ReadString(); }));
}

TEST_F(ArchiveTest, BytesHeldInMemoryReadAsTheFileWithThemWould)
{
    // The file has 20 bytes: 4 + 8 for the string and 4 for each integer.
    const Bytes bytes = Written([](COutArchive& out) {
        out.WriteString("PLAKORA2");
        out.WriteInt(512);
        out.WriteInt(-3);
    });
    // Cut at every length, the bytes in memory and the file fail alike.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        TempFolder::WriteBytes(Path("in.bin"), Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        CInArchive fromFile(Path("in.bin"));
        CInArchive fromMemory(bytes.data(), cut);
        // The fourth read goes past the end even of the uncut file. Reading goes on after a
        // failure, so the state that a failure leaves behind is compared too. With a cut at 10,
        // for example, the string claims 8 bytes and only 6 are left.
        for (int read = 0; read < 4; ++read) {
            // Turns a value or either kind of failure into a text, so that one comparison covers
            // every outcome.
            auto next = [read](CInArchive& in) {
                try {
                    return read == 0 ? in.ReadString() : std::to_string(in.ReadInt());
                } catch (const CArchiveError& e) {
                    return std::string("error: ") + e.what();
                } catch (const CArchiveBadLength&) {
                    return std::string("bad length");
                }
            };
            EXPECT_EQ(next(fromFile), next(fromMemory)) << cut << " " << read;
            EXPECT_EQ(fromFile.AtEnd(), fromMemory.AtEnd()) << cut << " " << read;
        }
    }
}

TEST_F(ArchiveTest, OpeningAMissingFileForReadingFailsAndLogsNothing)
{
    g_bLoggingEnabled = true;
    EXPECT_EQ(kArchiveCannotOpen, FailureText([&] { CInArchive in(Path("missing.bin")); }));
    // The name is relative, so a log.txt already in the current directory would make this fail.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA("log.txt"));
}

TEST_F(ArchiveTest, OpeningForWritingLogsThePathAsDataNotAsAFormat)
{
    g_bLoggingEnabled = true;
    // Used as a format, this path would have its %s and %i replaced, and the search for the
    // unchanged path below would find nothing.
    const std::string good = Path("page %s %i.sav");
    { COutArchive out(good); }
    const std::string missing = Path("no such folder %s%n\\page.sav");
    EXPECT_EQ(kArchiveCannotOpen, FailureText([&] { COutArchive out(missing); }));

    std::string log = TempFolder::ReadText("log.txt");
    // Carriage returns are dropped so that the searches for a path followed by "\n" match with
    // either kind of line end.
    log.erase(std::remove(log.begin(), log.end(), '\r'), log.end());
    EXPECT_NE(std::string::npos, log.find(":  " + good + "\n")) << log;
    EXPECT_NE(std::string::npos, log.find(":  " + missing + "\n")) << log;
}

TEST_F(ArchiveTest, WritingAgainEmptiesTheOldFile)
{
    // The old file is longer than the new one: if it were not emptied, 60 bytes of 0xAB would
    // follow the integer.
    TempFolder::WriteBytes(Path("out.bin"), Bytes(64, 0xAB));
    EXPECT_EQ((Bytes{3, 0, 0, 0}), Written([](COutArchive& out) { out.WriteInt(3); }));
}

TEST_F(ArchiveTest, AFailureKeepsTheValuesWrittenBeforeIt)
{
    try {
        COutArchive out(Path("out.bin"));
        out.WriteInt(42);
        // Leaving the block by an exception destroys the archive before the handler runs, so the
        // file is finished when its bytes are read below.
        throw CArchiveError(kArchiveWriteFailed);
    } catch (const CArchiveError&) {
    }
    EXPECT_EQ((Bytes{42, 0, 0, 0}), TempFolder::ReadBytes(Path("out.bin")));
}

}  // namespace
