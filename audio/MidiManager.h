#pragma once

#include "audio/MidiSequencer.h"

#include <windows.h>

#include <string>

// The background music as the rest of the program sees it: which song to
// play, and whether the program is the active application. The song plays
// only while it is and a device is open: switching away closes the device, coming back starts the
// song again from its beginning.
//
// Every operation runs on the main thread.

// The music file names, in the program folder.
extern const char* const kMidiSongNames[1];  // {"Plakora2.mid"}

class MIDI_MANAGER
{
public:
    MIDI_MANAGER(CMidiOutPort& port, CTickTimer& timer);

    // Builds each song's full path from the current folder, opens the device
    // and plays. Called once by the start-up code, then again on every
    // activation. The table must outlive the manager.
    void InitializedMIDI(const char* const* songNames, HWND mainWindow);
    void PlayMIDI();
    // With WM_ACTIVATEAPP's flag.
    void ActivateApp(int activated, HWND mainWindow);
    void CloseMIDI();

    // Set by the start-up code once InitializedMIDI has returned: from then
    // on every activation starts the music again.
    void SetInitialized() { m_initialized = 1; }

    const std::string& GetSongPath(int song) const { return m_songs[song].fullPath; }
    MidiSequencer& GetSequencer() { return m_sequencer; }

    // The song to play: always 0.
    int BattleMode = 0;

private:
    struct SongRecord
    {
        std::string fileName;
        std::string fullPath;
    };

    static const int kSongCount = 1;

    SongRecord m_songs[kSongCount];
    const char* const* m_songNames = nullptr;
    int m_active = 0;
    int m_initialized = 0;
    MidiSequencer m_sequencer;
};

// The program's music manager, on the system's MIDI output device and
// multimedia timer.
extern MIDI_MANAGER MidiManager;
