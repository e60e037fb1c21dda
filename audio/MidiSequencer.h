#pragma once

#include "audio/MidiFile.h"
#include "audio/MidiOutPort.h"
#include "audio/TickTimer.h"

#include <windows.h>

#include <mutex>
#include <string>

// The program's own MIDI sequencer: a periodic timer advances every track
// of the loaded song and sends each channel message to the output port as
// soon as it is due. When the last track has ended, the tick reads the song
// again from its file and starts it over, so the music loops for as long as
// the timer runs; when that read fails, or the song lasts no time at all,
// the timer ends itself.
//
// Locking: one mutex is held by a tick for the whole of its run and by every
// operation that touches the song, the port or the timer state. Stopping
// marks the timer stopped under the mutex and then kills the timer outside
// it, waiting for a tick in progress: that tick gets the mutex, finds the
// timer stopped and returns, so stopping never deadlocks and no tick runs
// once StopTimer has returned. The timer is started, and nothing sleeps,
// with the mutex held. The main-thread operations must not be called from
// two threads at once.
class MidiSequencer
{
public:
    MidiSequencer(CMidiOutPort& port, CTickTimer& timer);
    ~MidiSequencer();
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Chooses and opens a device, unless one is open, and sets every
    // channel to program 0.
    void OpenOutputDevice(HWND window);
    // Loads the song and starts it from its beginning; with no path, the
    // last song started. A song that fails to load is logged and leaves
    // whatever was playing as it was.
    void PlaySong(const char* path);
    // The same without starting the timer: the song is read, checked and
    // kept at its beginning, and the music stopped. False when it failed.
    bool LoadSong(const char* path);
    void StopTimer();
    // Stops the music, closes the device and releases the song.
    void CloseOutputDevice();

    int GetDeviceId() const;
    bool IsDeviceOpen() const;
    bool IsTimerRunning() const;
    bool HasSong() const;

private:
    void StartTimer();
    static bool OnTimerTick(void* context) noexcept;
    // False once the music has stopped for good: the timer then ends.
    bool Tick();
    bool PlayNextEvent(MidiTrack& track);
    bool AddDeltaTime(MidiTrack& track);
    double TicksPerPeriod() const;
    void RewindSong();
    // False when the song is not to loop: its file no longer loads, or it
    // lasts no time.
    bool RestartSong();
    bool LastsNoTime() const;

    mutable std::mutex m_lock;
    CMidiOutPort& m_port;
    CTickTimer& m_timer;
    int m_deviceId = -1;
    MidiSong m_song;
    UINT m_timerPeriod = 1;
    bool m_timerRunning = false;
    // The restart at the end of the song failed: the music has stopped, and
    // the ticks do nothing until the timer is stopped.
    bool m_songOver = false;
    std::string m_songPath;
};

// The first device whose product name does not contain "401", or -1 (the
// system's MIDI mapper) when there is none.
int ChooseOutputDevice(const CMidiOutPort& port);
