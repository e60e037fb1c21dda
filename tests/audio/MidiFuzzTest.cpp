/*
 * Feeds the song reader and the sequencer a set of valid songs and then many randomly damaged
 * copies of them. Each version is written over the same temporary file and passed to Exercise,
 * which loads it directly to learn what to expect and then lets a sequencer read the same file and
 * play it into a recording port. The expected number of messages comes from the fixtures' own walk
 * of the tracks, so a misreading by the sequencer shows up as a different count. The test wants
 * both outcomes, refused and played, to occur.
 */
#include "audio/MidiFile.h"
#include "audio/MidiSequencer.h"

#include "audio/MidiFixtures.h"

#include "common/Heaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

// The reader and the sequencer fed damaged songs: every file must either be
// refused with one of the reader's own texts, or be accepted and then play
// to its end, sending exactly the channel messages its tracks hold.

namespace {

using namespace midi;

const char* const kFileMessages[] = {
    "File cannot be loaded for reading.",
    "Error encountered when reading the MIDI file header.",
    "Error encountered when reading the MIDI header chunk.",
    "The SMPTE time codes used in this file are not supported by this program.",
    "Error due to inconsistent information in MIDI header chunk.",
    "The format of this MIDI file is not supported by this program.",
    "Error encountered when allocating memory for this file.",
    "Error encountered when reading track chunk.",
};

// What may follow the track and the offset. The comparison is exact, so the entry that opens with
// a space instead of a colon has to stay that way.
const char* const kTrackPhrases[] = {
    ": Delta-time problem.",
    ": Total ticks can't fit in integer.",
    ": First byte problem.",
    ": Second byte problem on meta-event.",
    ": Variable-length problem on meta-event.",
    ": Variable-length data on meta-event.",
    ": Length problem on meta-event.",
    ": Data problem on meta-event.",
    ": Variable-length problem on SysEx message.",
    " Variable-Length data on SysEx message.",
    ": Incorrect first byte.",
    ": Message first data byte problem.",
    ": Message second data byte problem.",
};

bool IsReaderMessage(const std::string& text)
{
    for (const char* message : kFileMessages) {
        if (text == message)
            return true;
    }
    // %n stores how many characters were read and is not counted in sscanf's result, so 2 means
    // both numbers were found. After "Track 1 Offset 22: Incorrect first byte." the phrase left to
    // look up is ": Incorrect first byte."
    int track = -1, offset = -1, consumed = 0;
    if (std::sscanf(text.c_str(), "Error encountered in file: Track %d Offset %d%n", &track, &offset, &consumed) != 2 ||
        track < 0 || offset < 0)
        return false;
    const std::string phrase = text.substr(static_cast<size_t>(consumed));
    return std::any_of(std::begin(kTrackPhrases), std::end(kTrackPhrases),
                       [&](const char* known) { return phrase == known; });
}

std::vector<Bytes> HandMadeSongs()
{
    // A length of 140 needs two bytes, 0x81 0x0C, so damage can also strike a quantity that runs
    // over more than one byte.
    Bytes name = Event(0, {0xFF, 0x03});
    Append(name, Vlq(140));
    Append(name, Bytes(140, 'n'));
    const Bytes conductor = Events({name, SetTempo(0, 450000), Event(0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}),
                                    Event(0, {0xFF, 0x59, 0x02, 0x00, 0x00}), SetTempo(480, 300000), EndOfTrack(960)});
    const Bytes melody = Events({Event(0, {0xC0, 0x0C}), Event(0, {0xB0, 0x07, 0x64}), Event(0, {0x90, 0x48, 0x64}),
                                 Event(120, {0x48, 0x00}), Event(0, {0x4A, 0x60}), Event(120, {0x80, 0x4A, 0x00}),
                                 Event(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}), Event(10, {0xD0, 0x20}), Event(0, {0x30}),
                                 Event(0, {0xE0, 0x00, 0x40}), Event(240, {0xFF, 0x01, 0x03, 'e', 'n', 'd'}),
                                 EndOfTrack(480)});
    const Bytes drums = Events({Event(0, {0x99, 0x24, 0x7F}), Event(60, {0x24, 0x00}), Event(60, {0x26, 0x70}),
                                Event(60, {0x89, 0x26, 0x00}), EndOfTrack(1260)});
    // What only this reader's grammar allows, and a long event outside the
    // texts: a 129-byte meta event of type 0x21, a tempo too short to hold
    // one, and an end-of-track without its length byte.
    Bytes oddities = Event(0, {0xFF, 0x21, 0x81, 0x01});
    // 0x81 0x01 is 129. The filler has its high bit set, so a reader that lost its place in here
    // would meet status bytes instead of plain data.
    Append(oddities, Bytes(129, 0x90));
    Append(oddities, Events({Event(0, {0x90, 0x3C, 0x40}), Event(30, {0xFF, 0x51, 0x01, 0x07}),
                             Event(30, {0x3C, 0x00}), Bytes{0x00, 0xFF, 0x2F}}));
    return {
        Song(1, 480, {conductor, melody, drums}),
        Song(1, 480, {oddities, melody}),
        RiffWrapped(Song(1, 96, {conductor, drums})),
        Song(0, 120, {melody}),
    };
}

// One to three of these damages at random places.
Bytes Damage(const Bytes& original, std::mt19937& random)
{
    // Some of these are bytes a track walk branches on, such as 0x2F, 0xF0 and 0xFF, so they
    // change how the following bytes are read more often than a random byte would.
    const unsigned char kTelling[] = {0x00, 0x01, 0x2F, 0x51, 0x7F, 0x80, 0x81, 0xC0, 0xF0, 0xF4, 0xF7, 0xFF};
    Bytes bytes = original;
    const int damages = 1 + static_cast<int>(random() % 3);
    // Truncating at 0 or erasing a short rest can leave nothing, and the remainder by a size of
    // zero below would be undefined.
    for (int d = 0; d < damages && !bytes.empty(); ++d) {
        const size_t at = random() % bytes.size();
        switch (random() % 7) {
        case 0:
            bytes[at] = static_cast<unsigned char>(random());
            break;
        case 1:
            bytes[at] = kTelling[random() % sizeof kTelling];
            break;
        case 2:
            bytes[at] ^= static_cast<unsigned char>(1u << (random() % 8));
            break;
        case 3:
            bytes.resize(at);
            break;
        case 4: {
            Bytes inserted(1 + random() % 8);
            for (unsigned char& b : inserted)
                b = static_cast<unsigned char>(random());
            bytes.insert(bytes.begin() + static_cast<long>(at), inserted.begin(), inserted.end());
            break;
        }
        case 5:
            // The end is clipped to the file: in 100 bytes, erasing 10 from position 95 removes
            // the last 5.
            bytes.erase(bytes.begin() + static_cast<long>(at),
                        bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 1 + random() % 16)));
            break;
        default: {
            const size_t length = std::min(bytes.size() - at, static_cast<size_t>(1 + random() % 24));
            // Copied out first, because insert may not take its range from the vector it is
            // changing.
            const Bytes slice(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
            bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), slice.begin(), slice.end());
            break;
        }
        }
    }
    return bytes;
}

struct Tally
{
    int refused = 0;
    int played = 0;
};

// Loads the file; if it is accepted, plays it on a timer fired by hand until
// the song starts over, with a period long enough for the song to end in
// some 20000 ticks whatever its tempo.
void Exercise(const std::string& path, const std::string& what, Tally& tally)
{
    MidiSong song;
    const std::optional<std::string> problem = LoadMidiFile(path, song);
    if (problem) {
        EXPECT_TRUE(IsReaderMessage(*problem)) << what << ": " << *problem;
        // A refused file must not leave a partly read song behind.
        EXPECT_TRUE(song.tracks.empty()) << what;
        ++tally.refused;
        return;
    }

    ASSERT_GT(song.division, 0) << what;
    size_t expected = 0;
    double lastTick = 0;
    for (const MidiTrack& track : song.tracks) {
        size_t count = 0;
        ASSERT_TRUE(CountChannelMessages(track.data, count)) << what;
        expected += count;
        lastTick = std::max(lastTick, static_cast<double>(track.totalTicks));
    }
    const double slowestTempo = 0xFFFFFF;
    // The song's length in milliseconds at the largest tempo three bytes can hold, shared among
    // 20000 ticks and rounded up. With a last tick of 1440 and a division of 480 that is 3 quarter
    // notes, about 50332 ms or 2.52 ms a tick, so the period becomes 3.
    const UINT period = static_cast<UINT>(std::max(1.0, std::ceil(lastTick * slowestTempo / (1000.0 * song.division * 20000.0))));

    CRecordingMidiPort port;
    CManualTimer timer(period);
    MidiSequencer sequencer(port, timer);
    sequencer.PlaySong(path.c_str());
    int ticks = 0;
    // The reset comes in the tick that ends the song, before any message of a second pass, so the
    // short messages counted below belong to one pass. The limit ends the loop if no reset comes.
    while (port.Count(CRecordingMidiPort::kReset) == 0 && ticks < 25000) {
        timer.Fire();
        ++ticks;
    }
    ASSERT_EQ(1u, port.Count(CRecordingMidiPort::kReset)) << what << " did not reach its end";
    EXPECT_EQ(expected, port.Count(CRecordingMidiPort::kShort)) << what;
    ++tally.played;
}

TEST(MidiFuzzTest, DamagedSongsAreRefusedWithTheReadersTextsOrPlayToTheirEnd)
{
    TempFolder folder;
    const std::string path = folder.PathOf("damaged.mid");
    std::vector<std::pair<std::string, Bytes>> seeds;
    int n = 0;
    for (const Bytes& song : HandMadeSongs())
        seeds.emplace_back("hand-made song " + std::to_string(n++), song);
    const int handMadeRounds = 500;
    int programRounds = 0;
    if (const std::optional<std::string> program = ProgramSongPath()) {
        seeds.emplace_back("the program's song", TempFolder::ReadBytes(*program));
        ASSERT_GT(seeds.back().second.size(), 14u) << *program;
        programRounds = 2500;
    }

    // The constant seed repeats the same damage on every run. The generator runs on from song to
    // song, so a new seed song or another round count alters the damage of the songs after it.
    std::mt19937 random(20240611);
    Tally tally;
    for (const auto& seed : seeds) {
        const int rounds = seed.first == "the program's song" ? programRounds : handMadeRounds;
        // The seed itself first: it must play.
        TempFolder::WriteBytes(path, seed.second);
        // Kept apart so that the undamaged songs do not count as results of damage.
        Tally own;
        Exercise(path, seed.first, own);
        ASSERT_EQ(1, own.played) << seed.first;
        for (int round = 0; round < rounds; ++round) {
            TempFolder::WriteBytes(path, Damage(seed.second, random));
            Exercise(path, seed.first + " damaged in round " + std::to_string(round), tally);
            // A fatal assertion leaves only Exercise, so the loop has to look for it here.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    EXPECT_TRUE(HeapsAreSound());
    std::printf("damaged songs: %i refused, %i played to their end\n", tally.refused, tally.played);
    // If either count stayed at zero, damage would have exercised only one of the two outcomes.
    EXPECT_GT(tally.played, 0);
    EXPECT_GT(tally.refused, 0);
}

}  // namespace
