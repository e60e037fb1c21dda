// The music's faults: a restart that fails, a timer still set when a song
// starts, the pauses of the device opening, a song too long to hold, an
// exception in a tick, and the timer kept off while no device is open.
#include "audio/MidiManager.h"
#include "audio/MidiSequencer.h"

#include "audio/MidiFixtures.h"
#include "audio/MultimediaTimer.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace midi;

// Taken as ticks a quarter note: at MIDI's default tempo of 500,000 microseconds a quarter note,
// 500 ticks last 500 ms, so a delta time in these songs reads as milliseconds.
const uint16_t kOneTickPerMillisecond = 500;

// One note-on at once and the end of the track 20 ticks later, so a song that repeats comes back
// to its start about every 20 ms.
Bytes ShortSong()
{
    return Song(0, kOneTickPerMillisecond, {Events({Event(0, {0x90, 0x3C, 0x40}), EndOfTrack(20)})});
}

std::string WriteSong(const TempFolder& folder, const Bytes& song = ShortSong())
{
    const std::string path = folder.PathOf("song.mid");
    TempFolder::WriteBytes(path, song);
    return path;
}

TEST(MusicRestartTest, ARestartThatFailsEndsTheTimerAndTheNextSongStartsIt)
{
    TempFolder folder;
    CRecordingMidiPort port;
    CManualTimer timer;
    MidiSequencer sequencer(port, timer);
    const std::string path = WriteSong(folder);
    sequencer.PlaySong(path.c_str());
    for (int i = 0; i < 5; ++i)
        timer.Fire();
    ::DeleteFileA(path.c_str());
    // Thirty ticks after the first five pass the song's end at 20, where the restart needs the
    // deleted file and fails.
    for (int i = 0; i < 30; ++i)
        timer.Fire();

    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(sequencer.IsTimerRunning());

    WriteSong(folder);
    sequencer.PlaySong(path.c_str());
    EXPECT_TRUE(timer.IsRunning());
    timer.Fire();
    // One note from the first playing and one from the second; the failed restart sends nothing.
    EXPECT_EQ(2u, port.Count(CRecordingMidiPort::kShort));
}

// Here the tick that meets the failure runs on the timer's own thread, so the timer has to be
// ended from inside its own tick.
TEST(MusicRestartTest, OnTheSystemTimerAFailedRestartStopsTheTicksFromTheirOwnThread)
{
    TempFolder folder;
    CRecordingMidiPort port;
    CMultimediaTimer timer;
    MidiSequencer sequencer(port, timer);
    const std::string path = WriteSong(folder);
    sequencer.PlaySong(path.c_str());
    ASSERT_TRUE(WaitFor([&] { return port.Count(CRecordingMidiPort::kShort) >= 1; }, 2000));
    ::DeleteFileA(path.c_str());

    ASSERT_TRUE(WaitFor([&] { return !sequencer.IsTimerRunning(); }, 2000));
    // And a song started afterwards plays on a timer of its own.
    WriteSong(folder);
    sequencer.PlaySong(path.c_str());
    EXPECT_TRUE(WaitFor([&] { return port.Count(CRecordingMidiPort::kShort) >= 2; }, 2000));
    // With its file back the song would repeat, so the ticks are stopped before the sequencer and
    // the port they use are destroyed.
    sequencer.StopTimer();
}

struct TickCounter
{
    std::atomic<int> ticks{0};
    int endAt = 0;

    static bool Tick(void* context)
    {
        TickCounter* counter = static_cast<TickCounter*>(context);
        // With endAt 5 the calls counted 1 to 4 return true and the fifth returns false, which
        // asks the timer to end.
        return ++counter->ticks < counter->endAt;
    }
};

TEST(MultimediaTimerTest, ATickThatReturnsFalseIsTheLastAndTheTimerStartsAgain)
{
    CMultimediaTimer timer;
    for (int round = 0; round < 3; ++round) {
        TickCounter counter;
        counter.endAt = 5;
        timer.Start(timer.MinimumPeriod(), &TickCounter::Tick, &counter);
        ASSERT_TRUE(WaitFor([&] { return counter.ticks >= 5; }, 2000)) << "round " << round;
        ::Sleep(30);
        EXPECT_EQ(5, counter.ticks.load()) << "round " << round;
        // A stop after the timer has ended itself does nothing more.
        timer.Stop();
    }
}

// A timer that, like the system's when an event is still set, lets a last
// tick run on its own thread and waits for it before it starts again.
class CStillSetTimer : public CTickTimer
{
public:
    ~CStillSetTimer() override { JoinLastTick(); }

    UINT MinimumPeriod() override { return 1; }

    // The first start only stores the tick. A later one runs the stored tick on another thread and
    // waits up to 1000 ms for it: if the caller holds a lock that the tick needs, the wait runs
    // out and the start is counted as blocked.
    void Start(UINT /*period*/, TickFunction tick, void* context) override
    {
        if (m_tick != nullptr) {
            JoinLastTick();
            // Shared with the thread, which can still be running and set it after a wait that ran
            // out has returned.
            std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
            // The old tick and context are copied, because the members take the new ones below
            // while this thread may still run.
            m_last = std::thread([done, last = m_tick, lastContext = m_context] {
                last(lastContext);
                *done = true;
            });
            if (!WaitFor([&] { return done->load(); }, 1000))
                ++m_blocked;
        }
        m_tick = tick;
        m_context = context;
    }

    // Leaves m_tick set, so that the next start finds the old event as if still pending.
    void Stop() override {}

    // A tick that had to wait finishes once the start has returned.
    void JoinLastTick()
    {
        if (m_last.joinable())
            m_last.join();
    }

    int Blocked() const { return m_blocked; }

private:
    TickFunction m_tick = nullptr;
    void* m_context = nullptr;
    std::thread m_last;
    int m_blocked = 0;
};

TEST(MusicLockTest, ATimerStillSetWhenASongStartsCanFinishItsTick)
{
    TempFolder folder;
    CRecordingMidiPort port;
    CStillSetTimer timer;
    MidiSequencer sequencer(port, timer);
    const std::string path = WriteSong(folder);
    sequencer.PlaySong(path.c_str());
    // The second song starts the timer while the first one's tick is still stored, so that tick
    // runs during PlaySong; a lock held across the start would make Blocked return 1.
    sequencer.PlaySong(path.c_str());
    timer.JoinLastTick();
    EXPECT_EQ(0, timer.Blocked());
}

TEST(MusicLockTest, TheSequencerAnswersBetweenTheProgramChangesOfTheOpening)
{
    CRecordingMidiPort port;
    CManualTimer timer;
    MidiSequencer sequencer(port, timer);
    std::atomic<bool> opening{true};
    std::vector<double> answered;
    std::thread watcher([&] {
        while (opening) {
            sequencer.GetDeviceId();
            answered.push_back(port.Now());
            ::Sleep(1);
        }
    });
    sequencer.OpenOutputDevice(nullptr);
    opening = false;
    watcher.join();

    const std::vector<CRecordingMidiPort::Record> changes = port.Calls(CRecordingMidiPort::kShort);
    ASSERT_EQ(16u, changes.size());
    int between = 0;
    for (double at : answered) {
        // Answers before the first change or after the last say nothing about the pauses, so they
        // do not count.
        if (at > changes.front().milliseconds && at < changes.back().milliseconds)
            ++between;
    }
    // 150 ms of pauses; with the mutex held through them no answer comes.
    EXPECT_GT(between, 10);
}

TEST(MusicReaderTest, ATrackLongerThanAVectorCanHoldIsRefusedAsMemory)
{
    TempFolder folder;
    const std::string path = folder.PathOf("huge.mid");
    Bytes bytes = HeaderChunk(0, 1, 480);
    // The length is big-endian: 0x80000010 bytes, past the 0x7FFFFFFF that a signed 32-bit size
    // can hold.
    const Bytes track = {'M', 'T', 'r', 'k', 0x80, 0x00, 0x00, 0x10};
    bytes.insert(bytes.end(), track.begin(), track.end());
    TempFolder::WriteBytes(path, bytes);
    // Made long by its end alone: the file takes no room on the disk.
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER end;
    // The 14 header bytes, the 8 of the track's chunk header and 0x80000010 of data end at
    // 0x80000026, so a file of 0x80000100 bytes has room for the whole track and is not refused as
    // cut short.
    end.QuadPart = 0x80000100LL;
    const bool extended = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    ::CloseHandle(file);
    if (!extended)
        GTEST_SKIP() << "the file system cannot hold a 2 GB file";

    MidiSong song;
    std::optional<std::string> problem;
    EXPECT_NO_THROW(problem = LoadMidiFile(path, song));
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ("Error encountered when allocating memory for this file.", *problem);
    EXPECT_TRUE(song.tracks.empty());
    ::DeleteFileA(path.c_str());
}

// A port whose device fails in the middle of a song.
class CThrowingPort : public CRecordingMidiPort
{
public:
    std::atomic<int> throwsLeft{0};

    void SendShortMessage(DWORD message) override
    {
        // The throw comes before the base class is called, so a failed message is not recorded.
        if (throwsLeft > 0) {
            --throwsLeft;
            throw std::bad_alloc();
        }
        CRecordingMidiPort::SendShortMessage(message);
    }
};

TEST(MusicGuardTest, AnExceptionInATickIsLoggedAndTheNextTickGoesOn)
{
    TempFolder folder;
    LogSwitch log;
    CThrowingPort port;
    CManualTimer timer;
    MidiSequencer sequencer(port, timer);
    const std::string path = WriteSong(
        folder, Song(0, kOneTickPerMillisecond, {Events({Event(0, {0x90, 0x3C, 0x40}), Event(2, {0x90, 0x3E, 0x40}), EndOfTrack(50)})}));
    sequencer.PlaySong(path.c_str());
    port.throwsLeft = 1;
    EXPECT_NO_THROW(for (int i = 0; i < 5; ++i) timer.Fire());

    EXPECT_TRUE(timer.IsRunning());
    const std::vector<CRecordingMidiPort::Record> sent = port.Calls(CRecordingMidiPort::kShort);
    ASSERT_FALSE(sent.empty());
    // The second note, due at tick 2, is within the five ticks fired and shows that the song went
    // on after the exception.
    EXPECT_EQ(ShortMessage(0x90, 0x3E, 0x40), sent.back().message);
    const std::vector<std::string> lines = testfiles::LogMessages(folder.PathOf("log.txt"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("MidiSequencer::OnTimerTick: exception caught: std::bad_alloc", lines[0]);
}

TEST(MusicIdleTest, WithoutADeviceTheSongIsReadButNoTimerRunsUntilADeviceOpens)
{
    TempFolder folder;
    CRecordingMidiPort port;
    CMultimediaTimer timer;
    MIDI_MANAGER manager(port, timer);
    TempFolder::WriteBytes(folder.PathOf("Plakora2.mid"), ShortSong());
    port.openSucceeds = false;
    manager.ActivateApp(1, nullptr);
    manager.InitializedMIDI(kMidiSongNames, nullptr);
    manager.SetInitialized();

    EXPECT_TRUE(manager.GetSequencer().HasSong());
    EXPECT_FALSE(manager.GetSequencer().IsTimerRunning());
    ::Sleep(30);
    EXPECT_EQ(0u, port.Count(CRecordingMidiPort::kShort));

    // Leaving and entering the application makes the manager try the device again, now that it
    // opens.
    manager.ActivateApp(0, nullptr);
    port.openSucceeds = true;
    manager.ActivateApp(1, nullptr);
    EXPECT_TRUE(manager.GetSequencer().IsTimerRunning());
    // The 16 program changes of the opening and then the song's first note make 17; fewer would
    // mean only that the device had opened.
    EXPECT_TRUE(WaitFor([&] { return port.Count(CRecordingMidiPort::kShort) >= 17; }, 2000));
    manager.CloseMIDI();
}

}  // namespace
