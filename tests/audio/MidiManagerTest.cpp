/*
 * Takes the program's music manager through activation, start-up, switching away and shutdown, and
 * judges it by the calls recorded at the port. The song starts once both activation and start-up
 * have happened, in either order. The fixture runs on the system's timer, so notes arrive while a
 * test goes on, and the tests wait for a message count before they copy the records. The final
 * test leaves the manager out and fires a sequencer by hand through one whole pass of the
 * program's song.
 */
#include "audio/MidiManager.h"

#include "audio/MidiFixtures.h"
#include "audio/MultimediaTimer.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace midi;
using Record = CRecordingMidiPort::Record;

bool IsProgramZero(const Record& record, int channel)
{
    return record.kind == CRecordingMidiPort::kShort && record.message == ShortMessage(static_cast<unsigned char>(0xC0 + channel), 0);
}

// Open, reset and the sixteen program changes, starting at records[at].
void ExpectDeviceOpening(const std::vector<Record>& records, size_t at)
{
    // One open, one reset and sixteen program changes make 18 records. The assertion keeps the
    // indexing below in range, but it leaves this helper alone, and the caller goes on.
    ASSERT_GE(records.size(), at + 18);
    EXPECT_EQ(CRecordingMidiPort::kOpen, records[at].kind);
    EXPECT_EQ(CRecordingMidiPort::kReset, records[at + 1].kind);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_TRUE(IsProgramZero(records[at + 2 + channel], channel)) << "channel " << channel;
}

// Its first note at once, then one every 20 ms for four seconds.
const Bytes kLongSong = [] {
    Bytes track = Event(0, {0x90, 0x3C, 0x40});
    // The keys run from 40 to 53 hex and so never repeat the opening 3C, which lets kFirstNote
    // mark the song's start.
    for (int i = 0; i < 200; ++i)
        Append(track, Event(20, {0x90, static_cast<unsigned char>(0x40 + i % 20), 0x40}));
    Append(track, EndOfTrack());
    // At the default tempo of 500000 us per quarter note, division 500 makes a tick one
    // millisecond, so the 200 steps of 20 ticks last four seconds.
    return Song(0, 500, {track});
}();
const DWORD kFirstNote = ShortMessage(0x90, 0x3C, 0x40);

// The program's music manager in a folder of its own, which holds its song,
// on the recording port and the system's timer.
class MidiManagerTest : public ::testing::Test
{
protected:
    void WriteSong(const Bytes& song) { TempFolder::WriteBytes(m_folder.PathOf("Plakora2.mid"), song); }

    // What the program's start-up does.
    void StartUp()
    {
        m_manager.InitializedMIDI(kMidiSongNames, nullptr);
        m_manager.SetInitialized();
    }

    // Active, started up, and the song well under way.
    void StartPlaying()
    {
        WriteSong(kLongSong);
        m_manager.ActivateApp(1, nullptr);
        StartUp();
        // The count includes the sixteen program changes, so 20 means four notes of the song. The
        // assertion returns from this helper alone, which is why the callers check
        // HasFatalFailure.
        ASSERT_TRUE(WaitFor([&] { return Notes() >= 20; }, 1000));
    }

    size_t Notes() const { return m_port.Count(CRecordingMidiPort::kShort); }

    TempFolder m_folder;
    CRecordingMidiPort m_port;
    CMultimediaTimer m_timer;
    // The manager is declared last and therefore destroyed first, while the port and timer it was
    // given still exist.
    MIDI_MANAGER m_manager{m_port, m_timer};
};

TEST_F(MidiManagerTest, StartUpWhileActiveOpensTheDeviceAndPlaysTheSongFromTheProgramFolder)
{
    WriteSong(kLongSong);
    m_manager.ActivateApp(1, nullptr);
    EXPECT_TRUE(m_port.Records().empty());

    StartUp();
    EXPECT_EQ(m_folder.PathOf("Plakora2.mid"), m_manager.GetSongPath(0));
    ASSERT_TRUE(WaitFor([&] { return Notes() >= 18; }, 1000));
    const std::vector<Record> records = m_port.Records();
    ExpectDeviceOpening(records, 0);
    EXPECT_EQ(kFirstNote, records[18].message);
}

TEST_F(MidiManagerTest, StartUpWhileInactiveOpensTheDeviceAndTheSongWaitsForActivation)
{
    WriteSong(kLongSong);
    StartUp();
    ::Sleep(30);
    // The first note is due at once and the next 20 ms later, so a song that did not wait would
    // show up as a nineteenth record.
    EXPECT_EQ(18u, m_port.Records().size());
    EXPECT_FALSE(m_manager.GetSequencer().IsTimerRunning());

    m_manager.ActivateApp(1, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Notes() >= 17; }, 1000));
    const std::vector<Record> records = m_port.Records();
    EXPECT_EQ(1u, m_port.Count(CRecordingMidiPort::kOpen));
    EXPECT_EQ(kFirstNote, records[18].message);
}

TEST_F(MidiManagerTest, SwitchingAwaySilencesAtOnceAndComingBackStartsAgainAfterTheProgramChanges)
{
    StartPlaying();
    if (HasFatalFailure())
        return;

    m_port.Clear();
    const double away = m_port.Now();
    m_manager.ActivateApp(0, nullptr);
    ::Sleep(60);
    std::vector<Record> records = m_port.Records();
    // Sixty milliseconds would hold about three notes, so two records mean that the song has
    // stopped. The reset has to come first, while the device is still open.
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(CRecordingMidiPort::kReset, records[0].kind);
    EXPECT_LT(records[0].milliseconds - away, 20.0);
    EXPECT_EQ(CRecordingMidiPort::kClose, records[1].kind);
    EXPECT_FALSE(m_manager.GetSequencer().IsTimerRunning());

    m_port.Clear();
    m_manager.ActivateApp(1, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Notes() >= 17; }, 1000));
    records = m_port.Records();
    ExpectDeviceOpening(records, 0);
    EXPECT_EQ(kFirstNote, records[18].message);
}

TEST_F(MidiManagerTest, ASecondActivationWithoutADeactivationRestartsTheSong)
{
    StartPlaying();
    if (HasFatalFailure())
        return;

    m_port.Clear();
    m_manager.ActivateApp(1, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Notes() >= 1; }, 1000));
    const std::vector<Record> records = m_port.Records();
    EXPECT_EQ(0u, m_port.Count(CRecordingMidiPort::kOpen));
    // The device stays open here, so there are no program changes and the first note follows the
    // reset directly.
    EXPECT_EQ(CRecordingMidiPort::kReset, records[0].kind);
    EXPECT_EQ(kFirstNote, records[1].message);
}

TEST_F(MidiManagerTest, ClosingAtShutdownClosesOnceAndAgainDoesNothing)
{
    StartPlaying();
    if (HasFatalFailure())
        return;

    m_manager.CloseMIDI();
    m_manager.CloseMIDI();
    const size_t closed = m_port.Records().size();
    ::Sleep(30);
    EXPECT_EQ(closed, m_port.Records().size());
    EXPECT_EQ(1u, m_port.Count(CRecordingMidiPort::kClose));
}

TEST_F(MidiManagerTest, AMissingSongIsReportedInTheLogAndNothingPlays)
{
    LogSwitch log;
    m_manager.ActivateApp(1, nullptr);
    StartUp();
    ::Sleep(20);

    // The number after WM_ACTIVATEAPP is not the argument: ActivateApp(1) logs 0 here, and in the
    // next test ActivateApp(0) logs 1.
    const std::vector<std::string> expected = {"WM_ACTIVATEAPP 0", "MIDI_MANAGER::ActivateApp 1", "PlayMIDI BattleMode 0",
                                               "LoadMidiFile reports: File cannot be loaded for reading.", ""};
    EXPECT_EQ(expected, testfiles::LogMessages(m_folder.PathOf("log.txt")));
    // The sixteen are the program changes: the device is opened even though there is no song to
    // play.
    EXPECT_EQ(16u, Notes());
    EXPECT_FALSE(m_manager.GetSequencer().IsTimerRunning());
}

TEST_F(MidiManagerTest, TheProgramsOwnSongLoadsSilentlyAndPlays)
{
    const std::optional<std::string> song = ProgramSongPath();
    if (!song)
        GTEST_SKIP() << "PLAKORA_SONG is not set";
    ASSERT_TRUE(::CopyFileA(song->c_str(), m_folder.PathOf("Plakora2.mid").c_str(), FALSE)) << *song;

    LogSwitch log;
    m_manager.ActivateApp(1, nullptr);
    StartUp();
    ASSERT_TRUE(WaitFor([&] { return Notes() >= 16 + 10; }, 2000));
    m_manager.ActivateApp(0, nullptr);

    const std::vector<std::string> expected = {"WM_ACTIVATEAPP 0", "MIDI_MANAGER::ActivateApp 1", "PlayMIDI BattleMode 0",
                                               "WM_ACTIVATEAPP 1"};
    // A refused song would add a line with the reader's report, so the exact list also shows that
    // the load was silent.
    EXPECT_EQ(expected, testfiles::LogMessages(m_folder.PathOf("log.txt")));
}

TEST(ProgramSongTest, PlaysFromStartToItsLoopWithEveryChannelMessageInOneMinute)
{
    const std::optional<std::string> path = ProgramSongPath();
    if (!path)
        GTEST_SKIP() << "PLAKORA_SONG is not set";

    MidiSong song;
    ASSERT_EQ(std::nullopt, LoadMidiFile(*path, song));
    EXPECT_EQ(1, song.format);
    EXPECT_EQ(480, song.division);
    size_t expectedMessages = 0;
    int32_t lastTick = 0;
    for (const MidiTrack& track : song.tracks) {
        size_t count = 0;
        ASSERT_TRUE(CountChannelMessages(track.data, count));
        expectedMessages += count;
        lastTick = std::max(lastTick, track.totalTicks);
    }

    CRecordingMidiPort port;
    CManualTimer timer;
    MidiSequencer sequencer(port, timer);
    sequencer.PlaySong(path->c_str());
    int ticks = 0;
    while (port.Count(CRecordingMidiPort::kReset) == 0 && ticks < 200000) {
        port.tick = ++ticks;
        timer.Fire();
    }
    ASSERT_EQ(1u, port.Count(CRecordingMidiPort::kReset)) << "the song never looped";
    const size_t firstLoop = port.Count(CRecordingMidiPort::kShort);
    EXPECT_EQ(expectedMessages, firstLoop);

    // 112 beats a minute from the first tick on, which only reads the
    // first delta times.
    const double expectedTicks = 1 + lastTick * 535714.0 / song.division / 1000.0;
    std::printf("the song loops in tick %i (%.1f expected), %u messages\n", ticks, expectedTicks,
                static_cast<unsigned>(firstLoop));
    // For 112 beats of 480 ticks, for example, the formula gives 53760 * 535714 / 480 / 1000, just
    // under 60000 ms, and the first tick makes it about 60001.
    EXPECT_NEAR(expectedTicks, ticks, 1.0);

    // The second time round begins as the first did.
    const int loopTick = ticks;
    while (ticks < loopTick + 2000) {
        port.tick = ++ticks;
        timer.Fire();
    }
    std::vector<DWORD> start, again;
    for (const Record& record : port.Calls(CRecordingMidiPort::kShort)) {
        // Both windows are 2000 ticks long: ticks 1 to 2000, and the same number after the loop
        // tick.
        if (record.tick <= 2000)
            start.push_back(record.message);
        else if (record.tick > loopTick)
            again.push_back(record.message);
    }
    ASSERT_FALSE(start.empty());
    // Surplus messages of the second round are cut off, but missing ones still fail, because
    // vectors of different lengths are unequal.
    again.resize(std::min(again.size(), start.size()));
    EXPECT_EQ(start, again);
}

}  // namespace
