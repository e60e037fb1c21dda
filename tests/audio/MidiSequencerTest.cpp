/*
 * Checks when, in what order and how often the sequencer sends a song's messages, and what it does
 * when loading, restarting, opening or closing fails or is repeated. Most tests write a song to a
 * temporary file, have the sequencer play it and fire a manual timer, so each recorded message
 * carries an exact tick number. A second fixture runs the sequencer on the multimedia timer, where
 * ticks arrive on another thread and measured times are allowed some slack. Separate tests cover
 * the choice of an output device and the real device.
 */
#include "audio/MidiSequencer.h"

#include "audio/MidiFixtures.h"
#include "audio/MidiOutDevice.h"
#include "audio/MultimediaTimer.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace midi;
using Record = CRecordingMidiPort::Record;

// At division 500 and the default tempo a 1 ms period is exactly one tick,
// so an event at tick T is due in tick number T + 1: the first tick only
// reads the first delta time.
const uint16_t kOneTickPerMillisecond = 500;

struct Sent
{
    DWORD message;
    int tick;
    bool operator==(const Sent& other) const { return message == other.message && tick == other.tick; }
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Sent.
// The status is the lowest byte and prints last: note-on 0x90 0x3C 0x40 in tick 11 shows as
// {403C90 at 11}.
void PrintTo(const Sent& sent, std::ostream* out)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%06lX at %i}", static_cast<unsigned long>(sent.message), sent.tick);
    *out << text;
}

// The tick is the one Fire stamped on the port, so it is meaningful only for messages sent from a
// hand-fired timer.
std::vector<Sent> SentMessages(const CRecordingMidiPort& port)
{
    std::vector<Sent> sent;
    for (const Record& record : port.Calls(CRecordingMidiPort::kShort))
        sent.push_back({record.message, record.tick});
    return sent;
}

std::vector<DWORD> Messages(const CRecordingMidiPort& port)
{
    std::vector<DWORD> messages;
    for (const Record& record : port.Calls(CRecordingMidiPort::kShort))
        messages.push_back(record.message);
    return messages;
}

// The sequencer on the recording port and a timer fired by hand.
class MidiSequencerTest : public ::testing::Test
{
protected:
    // The same name overwrites the earlier file; pass another one to leave the playing song's file
    // as it is.
    std::string Write(const Bytes& song, const char* name = "song.mid")
    {
        const std::string path = m_folder.PathOf(name);
        TempFolder::WriteBytes(path, song);
        return path;
    }

    // The path string is gone once this statement ends, so a looping song cannot depend on the
    // pointer passed here.
    void Play(const Bytes& song) { m_sequencer.PlaySong(Write(song).c_str()); }

    // Ticks are numbered from 1 and stamped on the port before the timer fires, so messages sent
    // inside the tick carry its number. The count runs on over several songs in one test and also
    // while the timer is stopped.
    void Fire(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_port.tick = ++m_ticks;
            m_timer.Fire();
        }
    }

    // Fires until the port has been reset this many times, or gives up.
    void FireUntilResets(size_t resets, int limit = 100000)
    {
        // The limit applies to the total tick number of the test, not to the ticks fired by this
        // call.
        while (m_port.Count(CRecordingMidiPort::kReset) < resets && m_ticks < limit)
            Fire(1);
    }

    TempFolder m_folder;
    CRecordingMidiPort m_port;
    CManualTimer m_timer;
    // Declared after the port and the timer it refers to, so that it is built after them and
    // destroyed before them.
    MidiSequencer m_sequencer{m_port, m_timer};
    int m_ticks = 0;
};

TEST_F(MidiSequencerTest, EachEventIsSentInTheTickItFallsDueTrackByTrackInFileOrder)
{
    Play(Song(1, kOneTickPerMillisecond,
              {Events({Event(0, {0xC0, 0x05}), Event(10, {0x90, 0x3C, 0x40}), Event(20, {0x80, 0x3C, 0x00}),
                       EndOfTrack(10)}),
               Events({Event(10, {0x91, 0x40, 0x40}), Event(0, {0x91, 0x43, 0x40}), Event(15, {0x81, 0x40, 0x00}),
                       EndOfTrack()})}));
    ASSERT_TRUE(m_timer.IsRunning());
    EXPECT_EQ(1u, m_timer.StartedPeriod());
    Fire(35);

    // Tick 11 holds events of both tracks: the first track's note goes out before the second
    // track's two. After that time decides, so the 0x81 at 25 comes before the 0x80 at 30.
    const std::vector<Sent> expected = {
        {ShortMessage(0xC0, 0x05), 1},       {ShortMessage(0x90, 0x3C, 0x40), 11}, {ShortMessage(0x91, 0x40, 0x40), 11},
        {ShortMessage(0x91, 0x43, 0x40), 11}, {ShortMessage(0x81, 0x40, 0x00), 26}, {ShortMessage(0x80, 0x3C, 0x00), 31},
    };
    EXPECT_EQ(expected, SentMessages(m_port));
}

TEST_F(MidiSequencerTest, ChannelMessagesGoOutAsWrittenWithRunningStatusAndSilentNoteOns)
{
    Play(Song(0, kOneTickPerMillisecond,
              {Events({
                  Event(0, {0x90, 0x3C, 0x40}),
                  Event(0, {0x3E, 0x41}),                  // running status
                  Event(0, {0xFF, 0x01, 0x02, 'h', 'i'}),  // a text between keeps it
                  Event(0, {0xF0, 0x02, 0x7E, 0xF7}),      // so does a system-exclusive event
                  Event(0, {0x3C, 0x00}),                  // note-on with velocity 0
                  Event(0, {0xC3, 0x07}),
                  Event(0, {0x08}),                        // program change under running status
                  Event(0, {0xD3, 0x30}),
                  Event(0, {0xE3, 0x00, 0x40}),
                  Event(0, {0xB3, 0x07, 0x64}),
                  EndOfTrack(100),
              })}));
    Fire(2);

    const std::vector<DWORD> expected = {
        ShortMessage(0x90, 0x3C, 0x40), ShortMessage(0x90, 0x3E, 0x41), ShortMessage(0x90, 0x3C, 0x00),
        ShortMessage(0xC3, 0x07),       ShortMessage(0xC3, 0x08),       ShortMessage(0xD3, 0x30),
        ShortMessage(0xE3, 0x00, 0x40), ShortMessage(0xB3, 0x07, 0x64),
    };
    EXPECT_EQ(expected, Messages(m_port));
}

TEST_F(MidiSequencerTest, ATempoChangeCountsAtOnceEvenForTheLaterTracksOfTheSameTick)
{
    // From tick 100 on, 125000 us per quarter note: four ticks a millisecond.
    Play(Song(1, kOneTickPerMillisecond,
              {Events({SetTempo(100, 125000), Event(3, {0x90, 0x3C, 0x40}), EndOfTrack(200)}),
               Events({Event(203, {0x91, 0x40, 0x40}), EndOfTrack()})}));
    Fire(130);

    // Track 1 loses four ticks, not one, in the tick of the change.
    const std::vector<Sent> expected = {{ShortMessage(0x90, 0x3C, 0x40), 102}, {ShortMessage(0x91, 0x40, 0x40), 126}};
    // The change falls in tick 101. Track 1 has used up 99 of its 203 ticks by then, loses 4 in
    // that tick and has 100 left, which take 25 more ticks at four each: 126. Losing only one
    // would leave 103 and give 127.
    EXPECT_EQ(expected, SentMessages(m_port));
}

// Within one period, what follows a tempo change in its own track passes at
// the new tempo: a tick of a tenth of a millisecond, then one of ten.
TEST_F(MidiSequencerTest, ATempoChangeInsideAPeriodTimesTheRestOfThatPeriodInItsOwnTrack)
{
    Play(Song(0, kOneTickPerMillisecond,
              {Events({SetTempo(0, 50000), Event(0, {0x90, 0x3C, 0x40}), SetTempo(1, 5000000),
                       Event(1, {0x90, 0x3E, 0x40}), EndOfTrack(1)})}));
    Fire(20);

    // The second note is due 0.1 + 10 ms into the song, in tick 12.
    const std::vector<Sent> expected = {{ShortMessage(0x90, 0x3C, 0x40), 1}, {ShortMessage(0x90, 0x3E, 0x40), 12}};
    // In tick 2 the first tenth of the millisecond is spent at the old tempo, and the other 0.9 ms
    // must count at the new one. At the old tempo they would be worth nine ticks, and the note
    // would go out in tick 2.
    EXPECT_EQ(expected, SentMessages(m_port));
}

TEST_F(MidiSequencerTest, TheSongIsReadAgainAndRestartsInTheTickOfItsLastEndOfTrack)
{
    const std::string path = Write(Song(1, kOneTickPerMillisecond,
                                        {Events({Event(0, {0x90, 0x3C, 0x40}), EndOfTrack(1000)}),
                                         Events({Event(5, {0x91, 0x40, 0x40}), EndOfTrack(595)})}));
    m_sequencer.PlaySong(path.c_str());
    Fire(10);
    // The file changes while the song plays: the loop reads it again.
    TempFolder::WriteBytes(path, Song(0, kOneTickPerMillisecond, {Events({Event(0, {0x92, 0x43, 0x40}), EndOfTrack(50)})}));
    FireUntilResets(1);
    Fire(51);

    const std::vector<Record> resets = m_port.Calls(CRecordingMidiPort::kReset);
    ASSERT_EQ(2u, resets.size());
    // The longer track's end at 1000 falls due in tick 1001, which reloads and resets; the new
    // song's first tick is 1002. Its end-of-track at 50 is then due in tick 1052, the last of the
    // 51 fired.
    EXPECT_EQ(1001, resets[0].tick);
    EXPECT_EQ(1052, resets[1].tick);
    const std::vector<Sent> expected = {
        {ShortMessage(0x90, 0x3C, 0x40), 1}, {ShortMessage(0x91, 0x40, 0x40), 6}, {ShortMessage(0x92, 0x43, 0x40), 1002}};
    EXPECT_EQ(expected, SentMessages(m_port));
}

// A song whose every event stands at tick 0 would otherwise be read from its
// file again, and the port reset, in every tick for as long as it plays.
TEST_F(MidiSequencerTest, ASongThatLastsNoTimePlaysOnceAndThenStops)
{
    const Bytes onlyEndOfTrack = {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01,
                                  0xE0, 0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x04, 0x00, 0xFF, 0x2F, 0x00};
    const struct {
        const char* what;
        Bytes song;
        size_t messages;
    } cases[] = {
        {"a single end-of-track", onlyEndOfTrack, 0},
        {"tick-0 meta and system-exclusive events in two tracks",
         Song(1, 480, {Events({SetTempo(0, 400000), Event(0, {0xFF, 0x03, 0x01, 'x'}), EndOfTrack()}),
                       Events({Event(0, {0xF0, 0x02, 0x7E, 0xF7}), EndOfTrack()})}),
         0},
        {"a chord at tick 0", Song(0, 480, {Events({Event(0, {0x90, 0x3C, 0x40}), Event(0, {0x40, 0x40}), EndOfTrack()})}),
         2},
    };
    for (const auto& c : cases) {
        LogSwitch log;
        // The cases share one port and one sequencer, so the calls and the log of the case before
        // must go first.
        m_port.Clear();
        ::DeleteFileA(m_folder.PathOf("log.txt").c_str());
        Play(c.song);
        Fire(1000);

        EXPECT_FALSE(m_timer.IsRunning()) << c.what;
        EXPECT_EQ(c.messages, m_port.Count(CRecordingMidiPort::kShort)) << c.what;
        // The one reset silences what the song left sounding.
        EXPECT_EQ(1u, m_port.Count(CRecordingMidiPort::kReset)) << c.what;
        const std::vector<std::string> lines = {"MidiSequencer::Tick: The song lasts no time."};
        EXPECT_EQ(lines, testfiles::LogMessages(m_folder.PathOf("log.txt"))) << c.what;
    }
}

TEST_F(MidiSequencerTest, ASongOfOneTickStillLoops)
{
    Play(Song(0, kOneTickPerMillisecond, {Events({Event(0, {0x90, 0x3C, 0x40}), EndOfTrack(1)})}));
    Fire(100);

    EXPECT_TRUE(m_timer.IsRunning());
    // Each pass takes two ticks, one that sends the note and one that restarts the song, so 100
    // ticks give 50 notes.
    EXPECT_EQ(50u, m_port.Count(CRecordingMidiPort::kShort));
}

TEST_F(MidiSequencerTest, AMetaEventLongerThan127BytesIsSkippedWhole)
{
    // The length 200 is written as 0x81 0x48. Taking either byte alone for the length would leave
    // the reader amid the text, and the note would not arrive in tick 101.
    Bytes cuePoint = Event(0, {0xFF, 0x07});
    Append(cuePoint, Vlq(200));
    Append(cuePoint, Bytes(200, 'c'));
    Play(Song(0, kOneTickPerMillisecond, {Events({cuePoint, Event(100, {0x90, 0x3C, 0x40}), EndOfTrack(50)})}));
    Fire(120);

    const std::vector<Sent> expected = {{ShortMessage(0x90, 0x3C, 0x40), 101}};
    EXPECT_EQ(expected, SentMessages(m_port));
}

TEST_F(MidiSequencerTest, ARestartThatFailsStopsTheMusicAndLogsWhy)
{
    LogSwitch log;
    const std::string path = Write(Song(0, kOneTickPerMillisecond, {Events({Event(0, {0x90, 0x3C, 0x40}), EndOfTrack(20)})}));
    m_sequencer.PlaySong(path.c_str());
    // The song is already in memory, so it plays on without its file until tick 21, when the
    // restart has to read it.
    Fire(5);
    ::DeleteFileA(path.c_str());
    Fire(200);

    EXPECT_EQ(1u, m_port.Count(CRecordingMidiPort::kShort));
    EXPECT_EQ(0u, m_port.Count(CRecordingMidiPort::kReset));
    const std::vector<std::string> expected = {"LoadMidiFile reports: File cannot be loaded for reading.", ""};
    EXPECT_EQ(expected, testfiles::LogMessages(m_folder.PathOf("log.txt")));
}

TEST_F(MidiSequencerTest, ASongThatFailsToLoadLeavesThePlayingSongAloneAndLogsOneLine)
{
    LogSwitch log;
    Play(Song(0, kOneTickPerMillisecond,
              {Events({Event(0, {0x90, 0x3C, 0x40}), Event(50, {0x80, 0x3C, 0x00}), EndOfTrack(100)})}));
    Fire(10);
    m_sequencer.PlaySong(Write(Song(2, 480, {EndOfTrack()}), "bad.mid").c_str());
    Fire(50);

    // The note-off still falls in tick 51, counted from the first start, so the failed call
    // neither stopped nor delayed the song.
    const std::vector<Sent> expected = {{ShortMessage(0x90, 0x3C, 0x40), 1}, {ShortMessage(0x80, 0x3C, 0x00), 51}};
    EXPECT_EQ(expected, SentMessages(m_port));
    EXPECT_EQ(0u, m_port.Count(CRecordingMidiPort::kReset));
    const std::vector<std::string> lines = {
        "LoadMidiFile reports: The format of this MIDI file is not supported by this program.", ""};
    EXPECT_EQ(lines, testfiles::LogMessages(m_folder.PathOf("log.txt")));
}

TEST_F(MidiSequencerTest, PlayingWithoutAPathStartsTheLastSongAgainFromItsBeginning)
{
    Play(Song(0, kOneTickPerMillisecond,
              {Events({Event(0, {0x90, 0x3C, 0x40}), Event(50, {0x90, 0x3E, 0x40}), EndOfTrack()})}));
    Fire(20);
    m_sequencer.PlaySong(nullptr);
    // Two ticks are enough for the first note of a fresh start; a song that merely went on from
    // tick 20 would send nothing until tick 51.
    Fire(2);

    const std::vector<DWORD> expected = {ShortMessage(0x90, 0x3C, 0x40), ShortMessage(0x90, 0x3C, 0x40)};
    EXPECT_EQ(expected, Messages(m_port));
    // The stop before the new start silenced the old notes.
    EXPECT_EQ(1u, m_port.Count(CRecordingMidiPort::kReset));
    EXPECT_EQ(2, m_timer.Starts());
}

TEST_F(MidiSequencerTest, OpeningSetsEveryChannelToProgramZeroOnceTenMillisecondsApart)
{
    m_sequencer.OpenOutputDevice(nullptr);
    m_sequencer.OpenOutputDevice(nullptr);

    const std::vector<Record> records = m_port.Records();
    // One open, one reset and 16 program changes. The second call finds the port open and adds
    // nothing.
    ASSERT_EQ(18u, records.size());
    EXPECT_EQ(CRecordingMidiPort::kOpen, records[0].kind);
    // The port offers no devices here, so the choice falls to -1, and that id is still opened.
    EXPECT_EQ(-1, m_sequencer.GetDeviceId());
    EXPECT_EQ(CRecordingMidiPort::kReset, records[1].kind);
    for (int channel = 0; channel < 16; ++channel) {
        const Record& record = records[2 + channel];
        EXPECT_EQ(CRecordingMidiPort::kShort, record.kind);
        EXPECT_EQ(ShortMessage(static_cast<unsigned char>(0xC0 + channel), 0), record.message);
        // Channel 0 follows the reset, so only the later channels have a program change before
        // them to compare with. The bound lies below ten milliseconds to allow for the measuring.
        if (channel > 0) {
            EXPECT_GE(record.milliseconds - records[1 + channel].milliseconds, 8.0) << "channel " << channel;
        }
    }
}

TEST_F(MidiSequencerTest, WithoutADeviceTheSongIsStillTimedAndClosingStillStopsIt)
{
    m_port.openSucceeds = false;
    m_sequencer.OpenOutputDevice(nullptr);
    // The recording port notes an Open only when it succeeds; the empty record also shows that no
    // reset or program change followed the failed one.
    EXPECT_TRUE(m_port.Records().empty());

    Play(Song(0, kOneTickPerMillisecond, {Events({Event(0, {0x90, 0x3C, 0x40}), EndOfTrack(100)})}));
    Fire(3);
    ASSERT_EQ(1u, m_port.Count(CRecordingMidiPort::kShort));
    // The sequencer sends whether or not the port is open; dropping messages is left to the port.
    EXPECT_FALSE(m_port.Records()[0].portOpen);

    m_sequencer.CloseOutputDevice();
    EXPECT_FALSE(m_timer.IsRunning());
    EXPECT_FALSE(m_sequencer.HasSong());
    // The port was never open, so closing has to stop the song without passing a Close on.
    EXPECT_EQ(0u, m_port.Count(CRecordingMidiPort::kClose));
}

TEST_F(MidiSequencerTest, ClosingStopsTheTimerSilencesClosesAndReleasesTheSong)
{
    m_sequencer.OpenOutputDevice(nullptr);
    Play(Song(0, kOneTickPerMillisecond, {Events({Event(0, {0x90, 0x3C, 0x40}), EndOfTrack(100)})}));
    Fire(3);
    m_port.Clear();

    m_sequencer.CloseOutputDevice();
    const std::vector<Record> records = m_port.Records();
    ASSERT_EQ(2u, records.size());
    // The reset has to come first, since a closed port can no longer silence its notes.
    EXPECT_EQ(CRecordingMidiPort::kReset, records[0].kind);
    EXPECT_EQ(CRecordingMidiPort::kClose, records[1].kind);
    EXPECT_FALSE(m_timer.IsRunning());
    EXPECT_FALSE(m_sequencer.IsTimerRunning());
    EXPECT_FALSE(m_sequencer.HasSong());

    // Closing again must reach the port with neither a reset nor a close.
    m_sequencer.CloseOutputDevice();
    EXPECT_EQ(2u, m_port.Records().size());
}

TEST(ChooseOutputDeviceTest, TakesTheFirstReadableDeviceWithout401InItsName)
{
    using Devices = std::vector<std::optional<std::string>>;
    // An empty entry makes DeviceName return false, and -1 means that no device qualified. 401
    // counts anywhere in the name, as in "Port 401 B".
    const struct {
        const char* what;
        Devices devices;
        int chosen;
    } cases[] = {
        {"no device", {}, -1},
        {"a 401 interface before a synthesizer", {std::string("MPU-401 Out"), std::string("Wavetable Synth")}, 1},
        {"only 401 interfaces", {std::string("MPU-401"), std::string("Port 401 B")}, -1},
        {"an unreadable device is passed over", {std::nullopt, std::string("Synth")}, 1},
        {"the first good one wins", {std::string("Synth A"), std::string("Synth B")}, 0},
        {"nothing readable", {std::nullopt}, -1},
    };
    for (const auto& c : cases) {
        CRecordingMidiPort port;
        port.devices = c.devices;
        EXPECT_EQ(c.chosen, ChooseOutputDevice(port)) << c.what;
    }

    CRecordingMidiPort port;
    port.devices = {std::string("MPU-401"), std::string("Synth")};
    CManualTimer timer;
    MidiSequencer sequencer(port, timer);
    sequencer.OpenOutputDevice(nullptr);
    // OpenedId starts at -2, so 1 can only come from the chosen id having reached Open.
    EXPECT_EQ(1, port.OpenedId());
    EXPECT_EQ(1, sequencer.GetDeviceId());
}

// The sequencer on the system's multimedia timer.
class MidiSequencerTimerTest : public ::testing::Test
{
protected:
    std::string Write(const Bytes& song)
    {
        const std::string path = m_folder.PathOf("song.mid");
        TempFolder::WriteBytes(path, song);
        return path;
    }

    TempFolder m_folder;
    CRecordingMidiPort m_port;
    CMultimediaTimer m_timer;
    MidiSequencer m_sequencer{m_port, m_timer};
};

TEST_F(MidiSequencerTimerTest, EveryEventArrivesInOrderWithinMillisecondsOfItsTime)
{
    // Due times in milliseconds and in song ticks alike, at one tick per millisecond. The track
    // wants differences, so these become delta times of 0, 40, 60, 70, 80 and 150.
    const int due[] = {0, 40, 100, 170, 250, 400};
    Bytes track;
    int last = 0;
    for (int i = 0; i < 6; ++i) {
        Append(track, Event(static_cast<uint32_t>(due[i] - last), {0x90, static_cast<unsigned char>(0x30 + i), 0x40}));
        last = due[i];
    }
    // Far beyond the wait below, so the song cannot start over and add notes.
    Append(track, EndOfTrack(5000));
    const std::string path = Write(Song(0, kOneTickPerMillisecond, {track}));

    // Taken before PlaySong, so the time to load the file counts as lateness.
    const double started = m_port.Now();
    m_sequencer.PlaySong(path.c_str());
    ASSERT_TRUE(WaitFor([&] { return m_port.Count(CRecordingMidiPort::kShort) >= 6; }, 2000));
    m_sequencer.StopTimer();

    const std::vector<Record> sent = m_port.Calls(CRecordingMidiPort::kShort);
    ASSERT_EQ(6u, sent.size());
    double worst = 0.0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ShortMessage(0x90, static_cast<unsigned char>(0x30 + i), 0x40), sent[i].message);
        // Tick T + 1 is due T + 1 ms after the start.
        const double late = sent[i].milliseconds - started - (due[i] + 1);
        worst = std::max(worst, std::fabs(late));
        // The bounds are uneven because loading and thread scheduling push an event later, not
        // earlier.
        EXPECT_GT(late, -3.0) << "event " << i;
        EXPECT_LT(late, 25.0) << "event " << i;
    }
    std::printf("worst timing error on the multimedia timer: %.2f ms\n", worst);
}

TEST_F(MidiSequencerTimerTest, AShortSongLoopsOnTheTimersOwnThread)
{
    const std::string path = Write(Song(0, kOneTickPerMillisecond, {Events({Event(0, {0x90, 0x3C, 0x40}), EndOfTrack(60)})}));
    m_sequencer.PlaySong(path.c_str());
    ASSERT_TRUE(WaitFor([&] { return m_port.Count(CRecordingMidiPort::kShort) >= 4; }, 2000));
    m_sequencer.StopTimer();

    const std::vector<Record> notes = m_port.Calls(CRecordingMidiPort::kShort);
    // More than four notes may have come before the stop, but the first four are certain.
    for (size_t i = 1; i < 4; ++i) {
        // 60 ticks, then the first tick of the new loop.
        const double gap = notes[i].milliseconds - notes[i - 1].milliseconds;
        EXPECT_GT(gap, 55.0) << "loop " << i;
        EXPECT_LT(gap, 90.0) << "loop " << i;
    }
}

TEST_F(MidiSequencerTimerTest, StoppingAndClosingWhileTicksRunSendsNothingAfterwardsManyTimesOver)
{
    // A note in every tick.
    Bytes track;
    // One note per millisecond for three seconds, far longer than a round sleeps, so a tick that
    // slips through after a stop would leave a record.
    for (int i = 0; i < 3000; ++i)
        Append(track, Event(1, {0x90, static_cast<unsigned char>(i % 100), 0x40}));
    Append(track, EndOfTrack());
    const std::string path = Write(Song(0, kOneTickPerMillisecond, {track}));
    std::mt19937 random(8);

    m_sequencer.OpenOutputDevice(nullptr);
    for (int round = 0; round < 40; ++round) {
        m_sequencer.PlaySong(path.c_str());
        ::Sleep(random() % 6);
        m_sequencer.StopTimer();
        // Counted once StopTimer has returned, so its own reset is included; the next four
        // milliseconds let a tick still running or pending show itself.
        const size_t stopped = m_port.Records().size();
        ::Sleep(4);
        ASSERT_EQ(stopped, m_port.Records().size()) << "round " << round;
    }
    // The first round finds the port still open from above; the later ones open it again after the
    // close.
    for (int round = 0; round < 6; ++round) {
        m_sequencer.OpenOutputDevice(nullptr);
        m_sequencer.PlaySong(path.c_str());
        ::Sleep(random() % 6);
        m_sequencer.CloseOutputDevice();
        const size_t closed = m_port.Records().size();
        ::Sleep(4);
        ASSERT_EQ(closed, m_port.Records().size()) << "round " << round;
        EXPECT_EQ(CRecordingMidiPort::kClose, m_port.Records().back().kind);
    }
    for (const Record& record : m_port.Calls(CRecordingMidiPort::kShort)) {
        if (!record.portOpen) {
            ADD_FAILURE() << "a message went to the closed device";
            break;
        }
    }
    // The port is really opened six times, each time with 16 program changes, which makes 96.
    // Anything above that is notes, so ticks did run.
    EXPECT_GT(m_port.Count(CRecordingMidiPort::kShort), 16u * 6u);
    // Two threads call the port here, the test's and the timer's, and the sequencer must not let
    // them in together.
    EXPECT_FALSE(m_port.SawOverlappingCalls());
}

// Under Wine there is no MIDI device at all; on Windows the mapper opens.
// Either way the device's state follows what happened, and a closed device
// swallows messages.
TEST(MidiOutDeviceTest, IsOpenOnlyAfterAnOpenThatSucceededAndSwallowsMessagesWhenClosed)
{
    CMidiOutDevice device;
    std::string name;
    // Ids run from 0, so the count itself is one past the last.
    EXPECT_FALSE(device.DeviceName(device.DeviceCount(), name));
    device.SendShortMessage(ShortMessage(0x90, 0x3C, 0x40));
    device.Reset();

    const bool opened = device.Open(ChooseOutputDevice(device));
    EXPECT_EQ(opened, device.IsOpen());
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    device.Close();
}

}  // namespace
