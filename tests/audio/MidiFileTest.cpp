/*
 * Checks how MIDI bytes become a song in memory, and which message and byte offset come back when
 * they can't. Most tests build bytes with the fixtures and pass them through the test class's
 * helper, which loads them once from a file and once from memory and expects both ways to agree. A
 * load that succeeds returns no message, so an empty optional means success throughout. The last
 * test calls the variable-length number reader directly, as delta times and event lengths depend
 * on its limits and on where it leaves the cursor.
 */
#include "audio/MidiFile.h"

#include "audio/MidiFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace midi;

// Shared by the cases where format, track count and division contradict each other or are out of
// range.
const char kInconsistent[] = "Error due to inconsistent information in MIDI header chunk.";
// Shared by the cases where a track chunk is absent, cut short, too long or has another name.
const char kTrackChunk[] = "Error encountered when reading track chunk.";

class MidiFileTest : public ::testing::Test
{
protected:
    // Returns the file loader's answer and leaves its song in the caller's object; the song read
    // from memory serves only for comparison. Every test that loads through here therefore checks
    // both entry points.
    std::optional<std::string> Load(const Bytes& bytes, MidiSong& song)
    {
        // The name is the same for each load, so tests that loop over cases rely on the earlier
        // contents being replaced.
        const std::string path = m_folder.PathOf("song.mid");
        TempFolder::WriteBytes(path, bytes);
        const std::optional<std::string> problem = LoadMidiFile(path, song);
        // The file's bytes read from memory give the same answer and song.
        MidiSong fromMemory;
        EXPECT_EQ(problem, ReadMidiBytes(bytes.data(), bytes.size(), fromMemory));
        EXPECT_EQ(song.tracks.size(), fromMemory.tracks.size());
        // Bounded by both sizes, because the size check above reports a difference without
        // stopping and the indexing must stay in range.
        for (size_t i = 0; i < song.tracks.size() && i < fromMemory.tracks.size(); ++i) {
            EXPECT_EQ(song.tracks[i].data, fromMemory.tracks[i].data) << i;
            EXPECT_EQ(song.tracks[i].totalTicks, fromMemory.tracks[i].totalTicks) << i;
        }
        return problem;
    }

    std::optional<std::string> Load(const Bytes& bytes)
    {
        MidiSong song;
        return Load(bytes, song);
    }

    // A format-0 file whose one track holds these bytes.
    std::optional<std::string> LoadTrack(const Bytes& track) { return Load(Song(0, 480, {track})); }

    TempFolder m_folder;
};

// The third event has no status byte: it reuses 0x90 by running status, and its velocity of 0 ends
// the note. The second note ends with an explicit 0x80 instead. The deltas add up to 240 + 240 =
// 480 ticks.
const Bytes kTwoNotes = Events({Event(0, {0xC0, 0x05}), Event(0, {0x90, 0x3C, 0x40}), Event(240, {0x3C, 0x00}),
                                Event(0, {0x90, 0x40, 0x40}), Event(240, {0x80, 0x40, 0x00}), EndOfTrack()});

TEST_F(MidiFileTest, ASoundFileGivesItsHeaderTheDefaultTempoAndEveryTrackAsWritten)
{
    MidiSong song;
    // The tempo event is at tick 0 and the end of track comes 480 ticks later, so this track lasts
    // as long as the two notes although it plays none.
    const Bytes conductor = Events({SetTempo(0, 400000), EndOfTrack(480)});
    ASSERT_EQ(std::nullopt, Load(Song(1, 96, {conductor, kTwoNotes}), song));

    EXPECT_EQ(1, song.format);
    EXPECT_EQ(2, song.trackCount);
    EXPECT_EQ(96, song.division);
    // Still the default of 500000 microseconds per quarter note, though the first track sets
    // 400000: loading keeps tempo events in the track data and doesn't apply them.
    EXPECT_EQ(500000u, song.tempo);
    ASSERT_EQ(2u, song.tracks.size());
    EXPECT_EQ(conductor, Bytes(song.tracks[0].data.begin(), song.tracks[0].data.end()));
    EXPECT_EQ(kTwoNotes.size(), song.tracks[1].length);
    EXPECT_EQ(kTwoNotes, Bytes(song.tracks[1].data.begin(), song.tracks[1].data.end()));
    EXPECT_EQ(480, song.tracks[0].totalTicks);
    EXPECT_EQ(480, song.tracks[1].totalTicks);
    const MidiTrack& track = song.tracks[1];
    // A loaded track starts rewound: nothing read, neither started nor finished, and no wait
    // pending.
    EXPECT_EQ(0u, track.readPosition);
    EXPECT_EQ(0u, track.started);
    EXPECT_EQ(0u, track.finished);
    EXPECT_EQ(0.0, track.countdown);

    FreeMidiSong(song);
    EXPECT_TRUE(song.tracks.empty());
    EXPECT_EQ(0, song.trackCount);
    // Freeing a song that is already empty must be harmless.
    FreeMidiSong(song);
    EXPECT_TRUE(song.tracks.empty());
}

TEST_F(MidiFileTest, ARiffWrappedFileLoadsExactlyLikeTheSameFileUnwrapped)
{
    const Bytes plain = Song(1, 480, {Events({SetTempo(0, 600000), EndOfTrack()}), kTwoNotes});
    MidiSong unwrapped, wrapped;
    ASSERT_EQ(std::nullopt, Load(plain, unwrapped));
    ASSERT_EQ(std::nullopt, Load(RiffWrapped(plain), wrapped));

    EXPECT_EQ(unwrapped.format, wrapped.format);
    EXPECT_EQ(unwrapped.trackCount, wrapped.trackCount);
    EXPECT_EQ(unwrapped.division, wrapped.division);
    ASSERT_EQ(unwrapped.tracks.size(), wrapped.tracks.size());
    for (size_t i = 0; i < wrapped.tracks.size(); ++i)
        EXPECT_EQ(unwrapped.tracks[i].data, wrapped.tracks[i].data) << "track " << i;
}

TEST_F(MidiFileTest, AFileThatIsNotASoundSongIsRefusedWithItsMessage)
{
    const Bytes track = Events({EndOfTrack()});
    // Just one wrapper is taken off, so the inner RIFF stands where MThd is expected.
    Bytes twoWrappers = RiffWrapped(RiffWrapped(Song(0, 480, {track})));
    Bytes lengthSeven = HeaderChunk(0, 1, 480);
    // Index 7 is the low byte of the chunk's big-endian length, after the four letters of its
    // name; the header must declare exactly 6.
    lengthSeven[7] = 7;
    Append(lengthSeven, Chunk("MTrk", track));
    Bytes cutTrack = Song(0, 480, {Events({Event(0, {0x90, 0x3C, 0x40}), EndOfTrack()})});
    // The chunk's length field still counts the two bytes dropped here, so the track promises more
    // than the file holds.
    cutTrack.resize(cutTrack.size() - 2);
    Bytes cutTrackHeader = HeaderChunk(0, 1, 480);
    Append(cutTrackHeader, {'M', 'T', 'r', 'k', 0, 0});
    // Chunks of other kinds are not skipped: the loader expects the second MTrk right behind the
    // first.
    Bytes foreignChunkBetween = HeaderChunk(1, 2, 480);
    Append(foreignChunkBetween, Chunk("MTrk", track));
    Append(foreignChunkBetween, Chunk("XFIH", {1, 2, 3, 4}));
    Append(foreignChunkBetween, Chunk("MTrk", track));
    // Declares 0x7FFFFFFF bytes with four behind it, so the length has to be checked against what
    // is left in the file.
    Bytes hugeTrack = HeaderChunk(0, 1, 480);
    Append(hugeTrack, {'M', 'T', 'r', 'k', 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x2F, 0x00});

    // Each row breaks one rule. Division 0xE728 has its top bit set, which marks time code instead
    // of ticks per quarter note. Format 0xFFFF is a 16-bit -1. Format 2 with one track is
    // consistent but not supported, so it gets a message of its own.
    const struct {
        const char* what;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"too short for a header", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0},
         "Error encountered when reading the MIDI file header."},
        {"a RIFF wrapper and nothing behind it", RiffWrapped(Bytes{}),
         "Error encountered when reading the MIDI file header."},
        {"no MThd", Chunk("MThx", {0, 0, 0, 1, 1, 0xE0}), "Error encountered when reading the MIDI header chunk."},
        {"a header of length 7", lengthSeven, "Error encountered when reading the MIDI header chunk."},
        {"a second RIFF wrapper", twoWrappers, "Error encountered when reading the MIDI header chunk."},
        {"time-code division", Song(0, 0xE728, {track}),
         "The SMPTE time codes used in this file are not supported by this program."},
        {"format 0 with two tracks", Song(0, 480, {track, track}), kInconsistent},
        {"format 3", Song(3, 480, {track}), kInconsistent},
        {"format -1", Song(0xFFFF, 480, {track}), kInconsistent},
        {"format 1 without tracks", Song(1, 480, {}), kInconsistent},
        {"division 0", Song(0, 0, {track}), kInconsistent},
        {"format 2", Song(2, 480, {track}), "The format of this MIDI file is not supported by this program."},
        {"fewer tracks than the header counts", HeaderChunk(1, 2, 480), kTrackChunk},
        {"a track cut short", cutTrack, kTrackChunk},
        {"a track header cut short", cutTrackHeader, kTrackChunk},
        {"a foreign chunk between two tracks", foreignChunkBetween, kTrackChunk},
        {"a track longer than the file", hugeTrack, kTrackChunk},
    };
    for (const auto& c : cases) {
        MidiSong song;
        EXPECT_EQ(std::optional<std::string>(c.message), Load(c.bytes, song)) << c.what;
        // A refused file must leave no tracks behind, even when an earlier track in it was sound.
        EXPECT_TRUE(song.tracks.empty()) << c.what;
    }

    MidiSong song;
    // Calls the loader directly, since the helper would create the file first.
    EXPECT_EQ(std::optional<std::string>("File cannot be loaded for reading."),
              LoadMidiFile(m_folder.PathOf("missing.mid"), song));
}

TEST_F(MidiFileTest, AFormatOneFileWithOneTrackLoads)
{
    EXPECT_EQ(std::nullopt, Load(Song(1, 480, {kTwoNotes})));
}

TEST_F(MidiFileTest, AFaultInATrackIsNamedWithTheTrackAndTheBytesConsumed)
{
    Bytes nameOf200(200, 'a');
    Bytes trackName = Event(0, {0xFF, 0x03});
    // 200 needs two length bytes, 0x81 0x48, because one byte holds at most 127.
    Append(trackName, Vlq(200));
    Append(trackName, nameOf200);

    // Eight deltas of 268435455 make 2147483640, just under the signed 32-bit limit of 2147483647,
    // and the ninth passes it. Each event takes 4 + 3 bytes, so the fault is found after 8 x 7 + 4
    // = 60 bytes, before the ninth note itself is read.
    Bytes tooManyTicks;
    for (int i = 0; i < 9; ++i)
        Append(tooManyTicks, Event(0x0FFFFFFF, {0x90, 0x3C, 0x40}));

    // The offset counts the bytes consumed, including the one at fault. In 00 90 90 40 the second
    // 0x90 is read as a data byte and refused, giving 3; when the data simply runs out, the offset
    // is the track's length. Parsing stops at FF 2F, so neither a missing length byte nor rubbish
    // behind it matters.
    const struct {
        const char* what;
        Bytes track;
        const char* message;  // none: the track loads
    } cases[] = {
        {"no end-of-track: the offset is the length",
         Events({Event(0, {0x90, 0x3C, 0x40}), Event(96, {0x80, 0x3C, 0x00})}), "Track 0 Offset 8: Delta-time problem."},
        {"bytes after end-of-track, even invalid ones", Events({EndOfTrack(), Bytes{0xF4, 0xF4, 0xFF, 0x80}}), nullptr},
        {"end-of-track without its length byte", Bytes{0x00, 0xFF, 0x2F}, nullptr},
        {"a 200-byte track name", Events({trackName, EndOfTrack()}), nullptr},
        {"a key signature with a one-byte length", Events({Event(0, {0xFF, 0x59, 0x02, 0x00, 0x00}), EndOfTrack()}),
         nullptr},
        {"a five-byte delta time led by an empty group", Bytes{0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00},
         nullptr},
        {"a five-byte delta time past 0x7FFFFF before its last byte", Bytes{0x84, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F},
         "Track 0 Offset 4: Delta-time problem."},
        {"a delta time cut by the end", Bytes{0x00, 0x90, 0x3C, 0x40, 0x81}, "Track 0 Offset 5: Delta-time problem."},
        {"a stray 0xF4", Bytes{0x00, 0xF4, 0x00, 0xFF, 0x2F, 0x00}, "Track 0 Offset 2: Incorrect first byte."},
        {"more ticks than 32 bits hold", tooManyTicks, "Track 0 Offset 60: Total ticks can't fit in integer."},
        {"nothing after a delta time", Bytes{0x00}, "Track 0 Offset 1: First byte problem."},
        {"a meta event without its type", Bytes{0x00, 0xFF}, "Track 0 Offset 2: Second byte problem on meta-event."},
        {"a text length past 0x7FFFFF", Bytes{0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
         "Track 0 Offset 7: Variable-length problem on meta-event."},
        {"a text shorter than its length", Bytes{0x00, 0xFF, 0x01, 0x05, 0x41, 0x42},
         "Track 0 Offset 6: Variable-length data on meta-event."},
        {"a key signature without its length", Bytes{0x00, 0xFF, 0x59},
         "Track 0 Offset 3: Length problem on meta-event."},
        {"a key signature shorter than its length", Bytes{0x00, 0xFF, 0x59, 0x02, 0x00},
         "Track 0 Offset 5: Data problem on meta-event."},
        {"a system-exclusive length cut by the end", Bytes{0x00, 0xF0, 0x81},
         "Track 0 Offset 3: Variable-length problem on SysEx message."},
        {"system-exclusive data shorter than its length", Bytes{0x00, 0xF7, 0x05, 0x01, 0x02},
         "Track 0 Offset 5 Variable-Length data on SysEx message."},
        {"a status byte where a data byte belongs", Bytes{0x00, 0x90, 0x90, 0x40},
         "Track 0 Offset 3: Message first data byte problem."},
        {"a note cut after its status", Bytes{0x00, 0x90}, "Track 0 Offset 2: Message first data byte problem."},
        {"a note without its velocity", Bytes{0x00, 0x90, 0x3C, 0xFF, 0x2F, 0x00},
         "Track 0 Offset 4: Message second data byte problem."},
        {"running status without its second byte", Bytes{0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E},
         "Track 0 Offset 6: Message second data byte problem."},
        {"one data byte for a program change and for channel pressure",
         Events({Event(0, {0xC0, 0x05}), Event(0, {0x06}), Event(0, {0xD3, 0x40}), EndOfTrack()}), nullptr},
        {"system-exclusive events of both kinds", Events({Event(0, {0xF0, 0x02, 0x7E, 0xF7}), Event(0, {0xF7, 0x00}),
                                                          EndOfTrack()}),
         nullptr},
    };
    for (const auto& c : cases) {
        // A null message must not reach std::string, so it is turned into an empty optional first.
        // The text is compared whole, punctuation and capitals included.
        const std::optional<std::string> expected =
            c.message ? std::optional<std::string>(std::string("Error encountered in file: ") + c.message)
                      : std::nullopt;
        EXPECT_EQ(expected, LoadTrack(c.track)) << c.what;
    }
}

// A meta event's length is a variable-length number whatever its type; one
// below 128 is the single byte it always was.
TEST_F(MidiFileTest, EveryMetaEventTakesAVariableLengthLength)
{
    // Builds the length with Vlq instead of a plain byte: 127 stays 0x7F, 128 becomes 0x81 0x00
    // and 200 becomes 0x81 0x48.
    auto meta = [](uint32_t delta, unsigned char type, size_t length) {
        Bytes event = Event(delta, {0xFF, type});
        Append(event, Vlq(static_cast<uint32_t>(length)));
        Append(event, Bytes(length, 'a'));
        return event;
    };
    const struct {
        const char* what;
        Bytes track;
        // The sum of all deltas, which shows that the reader resumed exactly behind the event's
        // data. For the markers it is 5 + 5 + 7 = 17; a misread length would take text bytes for
        // deltas.
        int32_t totalTicks;
    } cases[] = {
        {"a 200-byte cue point", Events({meta(0, 0x07, 200), Event(100, {0x90, 0x3C, 0x40}), EndOfTrack()}), 100},
        {"a 150-byte device name", Events({meta(0, 0x09, 150), EndOfTrack(30)}), 30},
        {"a 127-byte marker", Events({meta(5, 0x06, 127), meta(5, 0x06, 0), EndOfTrack(7)}), 17},
        {"a 128-byte sequencer-specific event", Events({meta(0, 0x7F, 128), EndOfTrack(1)}), 1},
        {"a key signature of two bytes", Events({meta(0, 0x59, 2), EndOfTrack(480)}), 480},
    };
    for (const auto& c : cases) {
        MidiSong song;
        ASSERT_EQ(std::nullopt, Load(Song(0, 480, {c.track}), song)) << c.what;
        EXPECT_EQ(c.totalTicks, song.tracks[0].totalTicks) << c.what;
    }
    // Both length bytes have their continuation bit set and the track ends there, so all five
    // bytes are consumed before the fault is reported.
    EXPECT_EQ(std::optional<std::string>("Error encountered in file: Track 0 Offset 5: Length problem on meta-event."),
              LoadTrack(Bytes{0x00, 0xFF, 0x58, 0x84, 0x80}));
}

TEST_F(MidiFileTest, TheTrackIndexInAMessageCountsFromZero)
{
    // Two sound tracks come first, so the faulty third one is reported as 2, with the offset
    // counted from its own start.
    EXPECT_EQ(std::optional<std::string>("Error encountered in file: Track 2 Offset 2: Incorrect first byte."),
              Load(Song(1, 480, {kTwoNotes, kTwoNotes, Bytes{0x00, 0xF4}})));
}

TEST(ReadVariableLengthTest, ReadsUpToFourBytesAlwaysAndStopsWherePromised)
{
    // Each byte adds seven bits: 0x81 0x00 is 1 x 128 + 0. A fifth byte is read only if the first
    // four give at most 0x7FFFFF. 0x83 0xFF 0xFF 0xFF gives exactly that and goes on to
    // 0x3FFFFFFF, while 0x84 0x80 0x80 0x80 gives 0x800000 and fails with -1 after four bytes.
    // Input that ends early, or is empty, also gives -1.
    const struct {
        Bytes bytes;
        int32_t value;
        size_t consumed;
    } cases[] = {
        {{0x00}, 0, 1},
        {{0x7F, 0x55}, 0x7F, 1},
        {{0x81, 0x00}, 0x80, 2},
        {{0xFF, 0xFF, 0x7F}, 0x1FFFFF, 3},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4},
        {{0x80, 0x80, 0x80, 0x80, 0x01}, 1, 5},
        {{0x83, 0xFF, 0xFF, 0xFF, 0x7F}, 0x3FFFFFFF, 5},
        {{0x84, 0x80, 0x80, 0x80, 0x00}, -1, 4},
        {{0x81}, -1, 1},
        {{}, -1, 0},
    };
    for (const auto& c : cases) {
        // The reader moves this pointer, so each case starts with a fresh one, and its distance
        // from the start is the number of bytes consumed, on failure too.
        const uint8_t* cursor = c.bytes.data();
        EXPECT_EQ(c.value, ReadVariableLength(cursor, c.bytes.data() + c.bytes.size())) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(c.consumed, static_cast<size_t>(cursor - c.bytes.data())) << ::testing::PrintToString(c.bytes);
    }
}

}  // namespace
